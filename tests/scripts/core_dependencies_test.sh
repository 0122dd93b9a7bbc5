#!/usr/bin/env bash
# The core folders include only the folders below them, and no Qt:
#   document <- paper <- settings <- render <- output;  document <- formula <- fit <- render;
#   settings <- config
# (fit is numerics on the document's values and the formula engine: it needs neither the paper nor
# the settings.) The workbook library (liborcus) is the data file reader's alone: only document/
# includes it.
# $1: folder of kelvaro-render (unused), $2: tests/data.
set -u
root="$(cd "$2/../.." && pwd)"
failures=0

declare -A allowed=(
    [document]="document"
    [formula]="document formula"
    [paper]="document paper"
    [settings]="document paper settings"
    [fit]="document formula fit"
    [render]="document formula paper settings fit render"
    [output]="document formula paper settings fit render output"
    [config]="document paper settings config"
)
core=" ${!allowed[*]} "

for folder in "${!allowed[@]}"; do
    for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r line; do
            included=$(sed -n 's/^#include "\([a-z_]*\)\/.*/\1/p' <<<"$line")
            if [ -n "$included" ] && [[ "$core" == *" $included "* ]] && [[ " ${allowed[$folder]} " != *" $included "* ]]; then
                echo "FAIL: ${file#"$root"/} includes $included/: $line"
                failures=$((failures + 1))
            fi
            if [[ "$line" =~ ^#include\ \<orcus/ ]] && [ "$folder" != document ]; then
                echo "FAIL: ${file#"$root"/} includes liborcus, which only the data file reader uses: $line"
                failures=$((failures + 1))
            fi
            if [[ "$line" =~ ^#include\ \<Q ]]; then
                echo "FAIL: ${file#"$root"/} includes Qt: $line"
                failures=$((failures + 1))
            fi
        done < <(grep '^#include' "$file")
    done
done

[ "$failures" -eq 0 ]
