# A private print system for the tests: a CUPS scheduler of its own in a scratch folder, reached
# through a local socket, with PDF queues (CUPS-PDF) whose PPD the test chooses. Nothing of the
# machine's print system is used or changed: the scheduler runs in a private mount namespace
# where CUPS-PDF's configuration file is a scratch copy that writes into the scratch folder.
#
# Source this file, then:
#   cups_available               true when cupsd, lpadmin, CUPS-PDF and unshare are there and
#                                a mount namespace can be made (tests print SKIP otherwise)
#   cups_start                   start the scheduler in a scratch folder of its own; exports
#                                CUPS_SERVER (the socket) and CUPS_SERVERROOT (client settings) so
#                                that lp, lpstat and Qt programs started afterwards reach it
#   cups_add_queue NAME PPD      add a CUPS-PDF queue NAME with the PPD file, accepting jobs; the
#                                first queue added becomes the default destination
#   cups_wait_pdf NAME [SECONDS] wait until every job of queue NAME has ended and print the path
#                                of the newest PDF CUPS-PDF wrote (empty and status 1 on timeout)
#   cups_clear_output            remove the PDFs written so far
#   cups_log                     the scheduler's error log (for failure messages)
#   cups_stop                    stop the scheduler and remove its folder (also on exit:
#                                cups_start puts it before the exit trap the caller had set)
# The scheduler runs as root (a mount namespace needs it); its filters run as lp, so its folder
# is readable by all.

cups_dir=""
cups_pid=""

cups_available() {
    local tool
    for tool in cupsd lpadmin lpstat unshare mount; do
        command -v "$tool" >/dev/null 2>&1 || return 1
    done
    [ -x /usr/lib/cups/backend/cups-pdf ] || return 1
    [ -f /etc/cups/cups-pdf.conf ] || return 1
    [ "$(id -u)" = 0 ] || return 1
    unshare -m true 2>/dev/null
}

cups_start() {
    cups_dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro_cups_XXXXXX") || return 1
    mkdir -p "$cups_dir"/{conf,spool/tmp,cache,state,log,out,pdfspool}
    # The filters run as lp: they must reach the spool and the temporary folder.
    chmod 755 "$cups_dir" "$cups_dir/out" "$cups_dir/log"
    chown root:lp "$cups_dir/spool" "$cups_dir/spool/tmp" 2>/dev/null
    chmod 0710 "$cups_dir/spool"
    chmod 01770 "$cups_dir/spool/tmp"
    cat >"$cups_dir/conf/cupsd.conf" <<EOF
Listen $cups_dir/cups.sock
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
JobRetryLimit 0
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$cups_dir/conf/cups-files.conf" <<EOF
ServerRoot $cups_dir/conf
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
CacheDir $cups_dir/cache
StateDir $cups_dir/state
AccessLog $cups_dir/log/access_log
ErrorLog $cups_dir/log/error_log
PageLog $cups_dir/log/page_log
SystemGroup root
Sandboxing Relaxed
EOF
    cat >"$cups_dir/conf/cups-pdf.conf" <<EOF
Out $cups_dir/out
AnonDirName $cups_dir/out
Spool $cups_dir/pdfspool
Log $cups_dir/log
Grp root
UserUMask 0022
EOF
    : >"$cups_dir/conf/client.conf"
    # The scheduler and its backends see the scratch configuration of CUPS-PDF in place of the
    # machine's; the mount lives and dies with the namespace.
    unshare -m sh -c 'mount --bind "$1" /etc/cups/cups-pdf.conf && exec cupsd -f -c "$2" -s "$3"' sh \
        "$cups_dir/conf/cups-pdf.conf" "$cups_dir/conf/cupsd.conf" "$cups_dir/conf/cups-files.conf" \
        >"$cups_dir/log/cupsd.out" 2>&1 &
    cups_pid=$!
    # Stop it on exit before whatever the caller's exit trap does (removing the folder).
    local previous
    previous=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT\$/\1/")
    trap "cups_stop; $previous" EXIT
    export CUPS_SERVER="$cups_dir/cups.sock"
    export CUPS_SERVERROOT="$cups_dir/conf"
    unset PRINTER LPDEST
    local i
    for i in $(seq 1 100); do
        if [ -S "$CUPS_SERVER" ] && lpstat -r 2>/dev/null | grep -q 'is running'; then return 0; fi
        kill -0 "$cups_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "private cupsd did not start: $(cat "$cups_dir/log/cupsd.out" "$cups_dir/log/error_log" 2>/dev/null)" >&2
    return 1
}

cups_add_queue() {
    local first=""
    lpstat -v 2>/dev/null | grep -q . || first=yes
    lpadmin -p "$1" -E -v cups-pdf:/ -P "$2" 2>"$cups_dir/log/lpadmin.err" || {
        cat "$cups_dir/log/lpadmin.err" >&2
        return 1
    }
    [ -z "$first" ] || lpadmin -d "$1"
}

cups_wait_pdf() {
    local queue="$1" seconds="${2:-60}" i newest
    for i in $(seq 1 $((seconds * 10))); do
        if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
            newest=$(ls -t "$cups_dir"/out/*.pdf 2>/dev/null | head -n 1)
            if [ -n "$newest" ]; then
                echo "$newest"
                return 0
            fi
            # A job that ended without a file: no point waiting further.
            [ "$i" -gt 20 ] && lpstat -W completed -o "$queue" 2>/dev/null | grep -q . && break
        fi
        sleep 0.1
    done
    return 1
}

cups_clear_output() { rm -f "$cups_dir"/out/*.pdf; }

cups_log() { cat "$cups_dir/log/error_log" "$cups_dir/log/cupsd.out" "$cups_dir"/log/cups-pdf*_log 2>/dev/null; }

cups_stop() {
    if [ -n "$cups_pid" ]; then
        kill "$cups_pid" 2>/dev/null
        wait "$cups_pid" 2>/dev/null
        cups_pid=""
    fi
    [ -z "$cups_dir" ] || rm -rf "$cups_dir"
    cups_dir=""
}
