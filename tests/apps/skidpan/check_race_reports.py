#!/usr/bin/env python3
"""Whole headless races: skidpan --headless --race L --autopilot --report R.json.

    check_race_reports.py BINARY WORKDIR

Level 0 with four karts: every kart finishes three laps with sane lap times, the
places agree with the order of finishing, the player's stars and coins follow
the place and reach the saved progress, the same seed gives the same report,
and a recorded race replayed from its recording gives the same report again.
"""
import json
import os
import shutil
import subprocess
import sys


def race(binary, work, name, *extra):
    data = os.path.join(work, name + '-data')
    report = os.path.join(work, name + '.json')
    shutil.rmtree(data, ignore_errors=True)
    cmd = [binary, '--headless', '--race', '0', '--autopilot', '--seed', '3', '--data-dir', data,
           '--report', report, *extra]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        sys.exit(f'{" ".join(cmd)} exited with {run.returncode}:\n{run.stderr}')
    with open(report) as f:
        r = json.load(f)
    r.pop('frameMs', None)  # wall-clock figures differ from run to run
    return r


def fail(why):
    print('FAILED:', why)
    sys.exit(1)


def check(r):
    karts = r['karts']
    if len(karts) != 4:
        fail(f'{len(karts)} karts raced, not 4')
    if not r['resultShown']:
        fail('the result panel never came up')
    for k in karts:
        if not k['finished'] or k['laps'] != 3:
            fail(f'{k["name"]} did not finish three laps ({k["laps"]})')
        if len(k['lapTimes']) != 3 or not all(20 < t < 90 for t in k['lapTimes']):
            fail(f'{k["name"]} has lap times {k["lapTimes"]}')
        if abs(sum(k['lapTimes']) - k['totalTime']) > 0.05:
            fail(f'{k["name"]}: the lap times add up to {sum(k["lapTimes"])}, not the total {k["totalTime"]}')
    by_time = sorted(karts, key=lambda k: k['totalTime'])
    if [k['place'] for k in by_time] != [1, 2, 3, 4]:
        fail('places do not follow the order of finishing: ' +
             ', '.join(f'{k["name"]} P{k["place"]} {k["totalTime"]:.2f}s' for k in by_time))
    player = next(k for k in karts if k['player'])
    place = r['player']['place']
    if place != player['place']:
        fail(f'the standings gave the player P{place} but it finished P{player["place"]}')
    stars = max(0, 4 - place)
    if r['player']['stars'] != stars or r['player']['coinsEarned'] != 100 * stars:
        fail(f'P{place} earned {r["player"]}')
    p = r['progress']
    if p['TotalEarning'] != 100 * stars or p['UnlockedLevel'] != 1 or p['level'] != 0 or p['SelectedBike'] != 1:
        fail(f'saved progress after the race: {p}')
    if stars and p['level0'] != stars:
        fail(f'star record level0 = {p["level0"]}, not {stars}')


def main():
    binary, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    first = race(binary, work, 'first')
    check(first)
    again = race(binary, work, 'again')
    if again != first:
        fail('the same seed gave a different report')
    recording = os.path.join(work, 'race.controls')
    recorded = race(binary, work, 'recorded', '--record', recording)
    if recorded != first:
        fail('recording the controls changed the race')
    replayed = race(binary, work, 'replayed', '--replay', recording)
    for k in replayed['karts']:
        k.pop('position', None), k.pop('speed', None)
    for k in first['karts']:
        k.pop('position', None), k.pop('speed', None)
    if replayed['karts'] != first['karts'] or replayed['player'] != first['player']:
        fail('the replay raced differently:\n' + json.dumps(replayed['karts'], indent=1))
    print('4 karts finished level 0:', ', '.join(
        f'{k["name"]} P{k["place"]} {k["totalTime"]:.1f}s' for k in sorted(first['karts'], key=lambda k: k['place'])))


main()
