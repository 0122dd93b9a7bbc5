#!/usr/bin/python3
"""Drives the window with real X input (xdotool) under Xvfb and a window manager, and reads the
graph frame back from screenshots: a handle resize in each of the eight directions and a frame
move must redraw the frame where the pointer went.

usage: real_input.py [--fits | --half-zoom] KELVARO DATA_FILE WORK_FOLDER   (DISPLAY names a running X server)
--fits only checks that the window starts within the screen; --half-zoom only checks, at 50 %,
Ctrl+V into the title's text box, a title drag and a frame move, and that frame at 100 % again.
Prints one line per case and exits 1 when any fails."""
import os
import shutil
import subprocess
import sys
import time

import numpy as np

HIGHLIGHT_MIN_BLUE = 150  # the handles' selection colour: clearly blue, not grey or black


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def screenshot(work):
    path = os.path.join(work, "screen.ppm")
    run("import", "-window", "root", "-depth", "8", path)
    with open(path, "rb") as f:
        data = f.read()
    # P6 header: magic, width, height, maxval, each after white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height = int(fields[1]), int(fields[2])
    return np.frombuffer(data[pos + 1:pos + 1 + width * height * 3], np.uint8).reshape(height, width, 3)


def settled(work, timeout=20.0):
    """Waits until two screenshots a second apart are the same: the window has drawn."""
    end = time.monotonic() + timeout
    last = screenshot(work)
    while time.monotonic() < end:
        time.sleep(1.0)
        now = screenshot(work)
        if np.array_equal(now, last):
            return
        last = now


def poll(work, look, good, timeout=15.0):
    """Screenshots until `look` finds what `good` accepts, or the time is up: a loaded machine
    may take seconds to redraw. Returns the last finding."""
    end = time.monotonic() + timeout
    while True:
        found = look(screenshot(work))
        if good(found) or time.monotonic() > end:
            return found
        time.sleep(0.3)


def near(found, expected, tolerance):
    return found is not None and all(abs(a - b) <= tolerance for a, b in zip(found, expected))


def window_box(window):
    out = run("xdotool", "getwindowgeometry", "--shell", window)
    geo = dict(line.split("=") for line in out.split())
    return int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"])


def longest_runs(mask, axis):
    """For each row (axis=1) or column (axis=0) of a boolean mask, the longest run of True."""
    m = mask if axis == 1 else mask.T
    best = np.zeros(m.shape[0], int)
    current = np.zeros(m.shape[0], int)
    for column in m.T:
        current = np.where(column, current + 1, 0)
        best = np.maximum(best, current)
    return best


def thin_lines(indices, thickness):
    """Keeps the rows (or columns) that belong to lines at most `thickness` thick: the screen's
    black background beside the window is long and thick, a drawn line is thin."""
    kept, group = [], []
    for i in list(indices) + [None]:
        if group and (i is None or i != group[-1] + 1):
            if len(group) <= thickness:
                kept.extend(group)
            group = []
        if i is not None:
            group.append(i)
    return kept


def on_page(lines, black, white, thickness):
    """Keeps the lines drawn on the white page (white on both sides along most of their length),
    not the edges of the grey area around the page."""
    kept = []
    gap = thickness + 2
    for i in lines:
        if i - gap < 0 or i + gap >= black.shape[0]:
            continue
        along = black[i]
        both = white[i - gap] & white[i + gap] & along
        if both.sum() >= 0.5 * along.sum():
            kept.append(i)
    return kept


def find_frame(image, box, min_run, thickness):
    """The graph frame: the outermost long black lines inside the window, in screen pixels
    (left, top, right, bottom)."""
    x0, y0, w, h = box
    area = image[y0:y0 + h, x0:x0 + w]
    # Black lines, and the grey outline that the selected frame lays over them.
    dark = area.max(axis=2).astype(int)
    black = (dark < 150) & (dark - area.min(axis=2).astype(int) < 20)
    white = area.min(axis=2) > 235
    rows = on_page(thin_lines(np.nonzero(longest_runs(black, 1) >= min_run)[0], thickness), black, white, thickness)
    cols = on_page(thin_lines(np.nonzero(longest_runs(black.T, 1) >= min_run)[0], thickness), black.T, white.T,
                   thickness)
    if len(rows) < 2 or len(cols) < 2:
        return None
    return x0 + cols[0], y0 + rows[0], x0 + cols[-1], y0 + rows[-1]


def find_handles(image, box):
    """Centres of the selection handles (blue squares) inside the window."""
    x0, y0, w, h = box
    area = image[y0:y0 + h, x0:x0 + w].astype(int)
    blue = (area[:, :, 2] >= HIGHLIGHT_MIN_BLUE) & (area[:, :, 2] - area[:, :, 0] > 80) & (area[:, :, 1] < 200)
    ys, xs = np.nonzero(blue)
    points = []
    seen = np.zeros_like(blue)
    for y, x in zip(ys, xs):
        if seen[y, x]:
            continue
        stack, pixels = [(y, x)], []
        seen[y, x] = True
        while stack:
            cy, cx = stack.pop()
            pixels.append((cy, cx))
            for ny, nx in ((cy + 1, cx), (cy - 1, cx), (cy, cx + 1), (cy, cx - 1)):
                if 0 <= ny < blue.shape[0] and 0 <= nx < blue.shape[1] and blue[ny, nx] and not seen[ny, nx]:
                    seen[ny, nx] = True
                    stack.append((ny, nx))
        if 9 <= len(pixels) <= 400:  # a handle, not the title bar's or a series' blue
            py, px = np.mean(pixels, axis=0)
            points.append((x0 + int(round(px)), y0 + int(round(py))))
    return points


def drag(start, end, steps=12):
    run("xdotool", "mousemove", str(start[0]), str(start[1]))
    time.sleep(0.15)
    run("xdotool", "mousedown", "1")
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.03)
    time.sleep(0.15)
    run("xdotool", "mouseup", "1")
    time.sleep(0.8)


def click(point):
    run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
    time.sleep(0.6)


# The eight handles by where they sit on the frame, with the edges each one moves.
DIRECTIONS = [
    ("top-left", (0, 0), "lt"), ("top", (1, 0), "t"), ("top-right", (2, 0), "rt"),
    ("left", (0, 1), "l"), ("right", (2, 1), "r"),
    ("bottom-left", (0, 2), "lb"), ("bottom", (1, 2), "b"), ("bottom-right", (2, 2), "rb"),
]


def handle_at(handles, frame, place):
    left, top, right, bottom = frame
    want_x = (left, (left + right) // 2, right)[place[0]]
    want_y = (top, (top + bottom) // 2, bottom)[place[1]]
    return min(handles, key=lambda p: abs(p[0] - want_x) + abs(p[1] - want_y))


def wheel_zoom(point, zoom_in, times):
    """Ctrl+wheel on the canvas: one step of the zoom list each."""
    run("xdotool", "mousemove", str(point[0]), str(point[1]))
    for _ in range(times):
        run("xdotool", "keydown", "ctrl", "click", "4" if zoom_in else "5", "keyup", "ctrl")
        time.sleep(0.8)


def ink_box(before, after, box):
    """Where `after` differs from `before` inside the window: (left, top, right, bottom) in screen
    pixels, or None."""
    x0, y0, w, h = box
    changed = np.abs(after[y0:y0 + h, x0:x0 + w].astype(int) - before[y0:y0 + h, x0:x0 + w].astype(int)).max(axis=2)
    ys, xs = np.nonzero(changed > 60)
    if len(xs) == 0:
        return None
    return x0 + int(xs.min()), y0 + int(ys.min()), x0 + int(xs.max()), y0 + int(ys.max())


def paste_title(box, work, text):
    """Ctrl+V into the title's text box: the X clipboard holds `text`; the sheet is reached by a
    click on one of its rows and the arrow keys, a letter opens the box. Returns xclip's process."""
    clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    clip.stdin.write(text.encode())
    clip.stdin.close()
    time.sleep(0.3)
    x0, y0, w, h = box
    click((x0 + 200, y0 + 300))  # a value cell of the property sheet
    run("xdotool", "key", "Escape")
    for _ in range(25):
        run("xdotool", "key", "Up")
    run("xdotool", "type", "x")
    time.sleep(0.3)
    run("xdotool", "key", "ctrl+a")
    run("xdotool", "key", "ctrl+v")
    time.sleep(0.3)
    run("xdotool", "key", "Return")
    return clip


def half_zoom_cases(box, work, frame):
    """At 50 %: Ctrl+V pastes into the title's box, a title drag and a frame move land where the
    pointer went, and at 100 % again the frame stands twice the move away (its millimetres)."""
    failures = 0
    left, top, right, bottom = frame
    wheel_zoom((right + 150, bottom + 150), False, 2)
    settled(work)
    # The half-size page leaves the canvas's grey beside it: the frame is looked for left of where
    # it stood at 100 %, which is on the page.
    region = (left - 100, box[1], right - (left - 100), box[3])
    half = poll(work, lambda image: find_frame(image, region, 35, 2), lambda found: found is not None)
    if half is None:
        print("FAIL: no graph frame at 50 %")
        return 1
    h_left, h_top, h_right, h_bottom = half
    # The page around the frame: the sheet's row and the coordinate monitor change too.
    page = (h_left - 40, h_top - 10, box[0] + box[2] - 30 - (h_left - 40), h_bottom + 200 - (h_top - 10))
    plain = screenshot(work)
    # The settings file turns on the draw at once, so the title shows after Enter.
    clip = paste_title(box, work, "WWWWWWWWWW")
    try:
        title = poll(work, lambda image: ink_box(plain, image, page),
                     lambda found: found is not None and found[2] - found[0] >= 40)
    finally:
        clip.kill()
        clip.wait()
    ok = title is not None and title[2] - title[0] >= 40
    print(f"{'ok' if ok else 'FAIL'}: Ctrl+V in the title's box: title drawn at {title}")
    if not ok:
        return 1

    click(((h_left * 3 + h_right) // 4, (h_top * 3 + h_bottom) // 4))  # the frame selected shows the titles' grips
    grip = ((title[0] + title[2]) // 2, (title[1] + title[3]) // 2)
    delta = (60, 25)
    drag(grip, (grip[0] + delta[0], grip[1] + delta[1]))
    click((h_right + 60, h_top + 10))  # on the page beside the frame: nothing selected
    expected = (title[0] + delta[0], title[1] + delta[1], title[2] + delta[0], title[3] + delta[1])
    found = poll(work, lambda image: ink_box(plain, image, page), lambda found: near(found, expected, 2))
    ok = near(found, expected, 2)
    print(f"{'ok' if ok else 'FAIL'}: title drag at 50 %: expected {expected}, drawn {found}")
    failures += 0 if ok else 1

    grip = ((h_left * 3 + h_right) // 4, (h_top * 3 + h_bottom) // 4)
    click(grip)
    delta = (30, 20)
    drag(grip, (grip[0] + delta[0], grip[1] + delta[1]))
    expected = (h_left + delta[0], h_top + delta[1], h_right + delta[0], h_bottom + delta[1])
    found = poll(work, lambda image: find_frame(image, region, 35, 2), lambda found: near(found, expected, 2))
    ok = near(found, expected, 2)
    print(f"{'ok' if ok else 'FAIL'}: frame move at 50 %: expected {expected}, drawn {found}")
    failures += 0 if ok else 1

    wheel_zoom((h_right + 150, h_bottom + 200), True, 2)
    expected = (left + 2 * delta[0], top + 2 * delta[1], right + 2 * delta[0], bottom + 2 * delta[1])
    found = poll(work, lambda image: find_frame(image, box, 60, 2), lambda found: near(found, expected, 3))
    ok = near(found, expected, 3)
    print(f"{'ok' if ok else 'FAIL'}: that frame at 100 %: expected {expected}, drawn {found}")
    failures += 0 if ok else 1
    return failures


def fits_the_screen(program_window, work):
    """The whole window, title bar and status bar included, lies on the screen."""
    settled(work)
    screen_width, screen_height = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    x, y, width, height = window_box(program_window)
    inside = x >= 0 and y >= 0 and x + width <= screen_width and y + height <= screen_height
    print(f"{'ok' if inside else 'FAIL'}: window at {x},{y} {width}x{height} on a {screen_width}x{screen_height} screen")
    return 0 if inside else 1


def main():
    check_fit = sys.argv[1] == "--fits"
    half_zoom = sys.argv[1] == "--half-zoom"
    if check_fit or half_zoom:
        del sys.argv[1]
    kelvaro, data_file, work = sys.argv[1:4]
    scale = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    step = int(round(24 * scale))
    tolerance = int(round(2 * scale))
    # A folder of its own: the program keeps its settings beside itself there.
    folder = os.path.join(work, "program")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(kelvaro, folder)
    if half_zoom:
        # Edit menu's "変更時に自動描画": the pasted title shows without the draw command.
        with open(os.path.join(folder, "kelvaro.ini"), "wb") as f:
            f.write(b"[EditOptions]\r\nDrawOnChange=1\r\n")
    program = subprocess.Popen([os.path.join(folder, "kelvaro"), data_file],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = 0
    try:
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelvaro").split()[0]
        if check_fit:
            return fits_the_screen(window, work)
        settled(work)
        box = window_box(window)
        min_run = int(60 * scale)  # half an edge: a handle sits in its middle
        thickness = int(2 * scale)
        frame = find_frame(screenshot(work), box, min_run, thickness)
        if frame is None:
            print("FAIL: no graph frame found on the screen")
            return 1
        print(f"frame at {frame} (scale {scale})")
        if half_zoom:
            return 1 if half_zoom_cases(box, work, frame) else 0

        # The move first, so that the frame has room above and to its left: a drop beyond the
        # canvas's visible part changes nothing.
        left, top, right, bottom = frame
        grip = ((left * 3 + right) // 4, (top * 3 + bottom) // 4)
        click(grip)
        delta = (int(round(40 * scale)), int(round(90 * scale)))
        drag(grip, (grip[0] + delta[0], grip[1] + delta[1]))
        expected = (left + delta[0], top + delta[1], right + delta[0], bottom + delta[1])
        found = poll(work, lambda image: find_frame(image, box, min_run, thickness),
                     lambda found: near(found, expected, tolerance))
        ok = near(found, expected, tolerance)
        print(f"{'ok' if ok else 'FAIL'}: frame move: expected {expected}, drawn {found}")
        failures += 0 if ok else 1
        if found is not None:
            frame = found

        for name, place, edges in DIRECTIONS:
            left, top, right, bottom = frame
            click(((left * 3 + right) // 4, (top * 3 + bottom) // 4))  # select
            handles = poll(work, lambda image: find_handles(image, box), lambda found: len(found) >= 8)
            if len(handles) < 8:
                print(f"FAIL: {name}: {len(handles)} handles shown after selecting the frame")
                failures += 1
                continue
            start = handle_at(handles, frame, place)
            dx = -step if "l" in edges else step if "r" in edges else 0
            dy = -step if "t" in edges else step if "b" in edges else 0
            # The edges a handle moves go to the pointer (the editor takes the pointer's place).
            end = (start[0] + dx, start[1] + dy)
            expected = (end[0] if "l" in edges else left, end[1] if "t" in edges else top,
                        end[0] if "r" in edges else right, end[1] if "b" in edges else bottom)
            drag(start, end)
            found = poll(work, lambda image: find_frame(image, box, min_run, thickness),
                         lambda found: near(found, expected, tolerance))
            ok = near(found, expected, tolerance)
            print(f"{'ok' if ok else 'FAIL'}: resize by the {name} handle: expected {expected}, drawn {found}")
            failures += 0 if ok else 1
            if found is not None:
                frame = found

    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
