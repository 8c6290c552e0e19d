#!/usr/bin/env python3
"""Time from starting a command to its window being mapped on $DISPLAY, watched
through the root window's MapNotify events (Xlib via ctypes). The window counted is
the first top-level one mapped after the start that is at least as big as asked:
the whole screen (--fullscreen, an overlay) or --min-size (an editor window, as the
window manager frames it). Each run's command is ended afterwards, its whole process
group killed if it does not go by itself.

usage: map_time.py [--runs N] [--label TEXT] [--fullscreen | --min-size WxH]
                   [--close escape|kill] [--timeout SECONDS] -- command [args...]
Prints one line per run and their median."""
import argparse
import ctypes
import ctypes.util
import os
import select
import signal
import statistics
import subprocess
import sys
import time

X = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X.XPending.argtypes = [ctypes.c_void_p]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XConnectionNumber.argtypes = [ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
X.XSetErrorHandler.argtypes = [ctypes.c_void_p]

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

# A window may be gone before its geometry is asked for: no error message, no exit.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


def geometry(dpy, window):
    root = ctypes.c_ulong()
    x, y = ctypes.c_int(), ctypes.c_int()
    w, h, bw, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    if not X.XGetGeometry(dpy, window, *(ctypes.byref(v) for v in (root, x, y, w, h, bw, depth))):
        return 0, 0
    return w.value, h.value


def drain(dpy):
    event = (ctypes.c_long * 24)()
    while X.XPending(dpy):
        X.XNextEvent(dpy, event)


def wait_for_map(dpy, width, height, timeout):
    """The time and size of the first MapNotify of a root child of at least
    width x height, or None."""
    event = (ctypes.c_long * 24)()
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        while X.XPending(dpy):
            X.XNextEvent(dpy, event)
            if event[0] & 0xFFFFFFFF == MAP_NOTIFY:
                window = ctypes.c_ulong.from_buffer(event, 40).value
                w, h = geometry(dpy, window)
                if w >= width and h >= height:
                    return time.monotonic(), w, h
        select.select([X.XConnectionNumber(dpy)], [], [], 0.01)
    return None


def end_group(proc, close):
    """Ends the command: Escape first when asked, then its whole process group."""
    if close == "escape":
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            pass
    for sig, wait in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            break
        try:
            proc.wait(wait)
        except subprocess.TimeoutExpired:
            continue
        # The leader is gone; its children may not be.
        time.sleep(0.1)
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--label", default="")
    parser.add_argument("--fullscreen", action="store_true")
    parser.add_argument("--min-size", default="400x300")
    parser.add_argument("--close", choices=("escape", "kill"), default="kill")
    parser.add_argument("--timeout", type=float, default=20)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    label = args.label or " ".join(command)

    dpy = X.XOpenDisplay(None)
    if not dpy:
        sys.exit("no display")
    X.XSetErrorHandler(ERROR_HANDLER)
    screen = X.XDisplayWidth(dpy, 0), X.XDisplayHeight(dpy, 0)
    if args.fullscreen:
        width, height = screen
    else:
        width, height = (int(v) for v in args.min_size.split("x"))
    X.XSelectInput(dpy, X.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY_MASK)
    X.XFlush(dpy)

    times = []
    for i in range(args.runs):
        drain(dpy)  # maps of earlier runs
        start = time.monotonic()
        proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        mapped = wait_for_map(dpy, width, height, args.timeout)
        if mapped is None:
            print(f"run {i}: no window of {width}x{height} within {args.timeout:g} s")
        else:
            ms = (mapped[0] - start) * 1000
            times.append(ms)
            print(f"run {i}: {ms:.1f} ms (window {mapped[1]}x{mapped[2]})")
        end_group(proc, args.close)
        time.sleep(0.5)
    if times:
        print(f"{label} {screen[0]}x{screen[1]}: median {statistics.median(times):.1f} ms "
              f"over {len(times)} runs")


if __name__ == "__main__":
    main()
