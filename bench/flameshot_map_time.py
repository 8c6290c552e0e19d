#!/usr/bin/env python3
"""Time from starting `flameshot gui` to its full-screen overlay window being mapped
on $DISPLAY, watched through the root window's MapNotify events (Xlib via ctypes).

usage: flameshot_map_time.py RUNS LABEL
Prints one line per run and their median."""
import ctypes
import ctypes.util
import os
import select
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

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def geometry(dpy, window):
    root = ctypes.c_ulong()
    x, y = ctypes.c_int(), ctypes.c_int()
    w, h, bw, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    if not X.XGetGeometry(dpy, window, *(ctypes.byref(v) for v in (root, x, y, w, h, bw, depth))):
        return 0, 0
    return w.value, h.value


def wait_for_fullscreen_map(dpy, width, height, timeout):
    event = (ctypes.c_long * 24)()
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        while X.XPending(dpy):
            X.XNextEvent(dpy, event)
            if event[0] & 0xFFFFFFFF == MAP_NOTIFY:
                window = ctypes.c_ulong.from_buffer(event, 40).value
                w, h = geometry(dpy, window)
                if w >= width and h >= height:
                    return time.monotonic()
        select.select([X.XConnectionNumber(dpy)], [], [], 0.01)
    return None


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    label = sys.argv[2] if len(sys.argv) > 2 else ""
    dpy = X.XOpenDisplay(None)
    if not dpy:
        sys.exit("no display")
    width, height = X.XDisplayWidth(dpy, 0), X.XDisplayHeight(dpy, 0)
    X.XSelectInput(dpy, X.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY_MASK)
    X.XFlush(dpy)
    times = []
    for i in range(runs):
        start = time.monotonic()
        gui = subprocess.Popen(["flameshot", "gui"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mapped = wait_for_fullscreen_map(dpy, width, height, 20)
        if mapped is None:
            print(f"run {i}: no full-screen window within 20 s")
            gui.kill()
            continue
        ms = (mapped - start) * 1000
        times.append(ms)
        print(f"run {i}: {ms:.1f} ms")
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        try:
            gui.wait(10)
        except subprocess.TimeoutExpired:
            gui.kill()
        time.sleep(0.5)
    if times:
        print(f"flameshot gui {label} {width}x{height}: median {statistics.median(times):.1f} ms "
              f"over {len(times)} runs")


if __name__ == "__main__":
    main()
