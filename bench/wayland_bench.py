#!/usr/bin/env python3
"""Times desktop shots on Wayland, run inside scripts/with-wayland-stack.sh: the
running program answering `kapto desktop` (command to a complete PNG in its shot
folder), `kapto desktop --output` (the whole process), the same through the desktop
portal, and grim writing the same screen, interleaved round by round.

usage: wayland_bench.py KAPTO SHOT-CONFIG-TOOL RUNS
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

kapto, config_tool, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
work = tempfile.mkdtemp(prefix='kapto-wlbench.')
shots = os.path.join(work, 'shots') + '/'
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, 'config'),
           HOME=os.path.join(work, 'home'))
os.makedirs(env['HOME'])
env.pop('QT_QPA_PLATFORM', None)
subprocess.run([config_tool, os.path.join(env['XDG_CONFIG_HOME'], 'Kapto', 'config.dat'), shots],
               env=env, check=True)


def complete_pngs():
    done = set()
    for name in os.listdir(shots):
        try:
            with open(shots + name, 'rb') as f:
                f.seek(-12, os.SEEK_END)
                if f.read()[4:8] == b'IEND':
                    done.add(name)
        except OSError:
            pass
    return done


def resident_shot():
    before = complete_pngs()
    start = time.perf_counter()
    subprocess.run([kapto, 'desktop'], env=env, check=True)
    while True:
        new = complete_pngs() - before
        if new:
            return time.perf_counter() - start, os.path.getsize(shots + new.pop())
        if time.perf_counter() - start > 60:
            raise SystemExit('no shot from the running program')
        time.sleep(0.002)


def timed(cmd, out, extra_env=None):
    start = time.perf_counter()
    subprocess.run(cmd, env=dict(env, **(extra_env or {})), check=True)
    return time.perf_counter() - start, os.path.getsize(out)


out = os.path.join(work, 'out.png')
ways = {
    'kapto desktop (running program, command to complete PNG)': resident_shot,
    'kapto desktop --output (whole process)': lambda: timed([kapto, 'desktop', '--output', out], out),
    'kapto desktop --output through the portal': lambda: timed(
        [kapto, 'desktop', '--output', out], out, {'KAPTO_WAYLAND_CAPTURE': 'portal'}),
    'grim': lambda: timed(['grim', out], out),
}
resident = subprocess.Popen([kapto], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for way in ways.values():  # warm-up: the program started, the portal activated
        way()
    times = {name: [] for name in ways}
    sizes = {}
    for _ in range(runs):
        for name, way in ways.items():
            seconds, size = way()
            times[name].append(seconds)
            sizes[name] = size
    grim = statistics.median(times['grim'])
    for name in ways:
        median = statistics.median(times[name])
        print(f'{name:60s} median {median * 1000:8.1f} ms  ({median / grim:4.2f} x grim)  '
              f'file {sizes[name] / 1e6:6.2f} MB')
finally:
    subprocess.run([kapto, 'quit'], env=env)
    resident.wait(timeout=30)
