#!/usr/bin/env python3
"""Writes the scripts of the gallery's won and lost games by playing them. The beginnings
(won_begin.script, lost_begin.script): a plan of steps (gather, open the tree, buy what the arrow
keys reach) is played headless under the quick tuning with the gallery's frame time and seed; each
time a step fails because a window is in the way, that window's close button is tapped before the
step and the game is played again from the start. The plan is played until the end comes up, and
the script stops before the part of the plan in which it came. The ends (won.script, lost.script)
continue that save on the game's own resources to the results, with the windows that come on the
way found the same way.

Run from anywhere after scripts/build.sh release and scripts/content.sh:
    tools/gallery/write_ends.py
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
GAME = os.path.join(ROOT, 'build', 'release', 'endfall')
GALLERY = os.path.join(ROOT, 'tools', 'gallery')
CLOSERS = ('/Window/Header/Close', '/Window/Close')
FAILURE = re.compile(r'error: script .*?:(\d+): .*\non screen: (.*)\ntappable: (.*)')

START = ['tap start/New',
         'wait-for scenarios/Adaptive/ScrollView/Viewport/Content/nowadays',
         'tap scenarios/Adaptive/ScrollView/Viewport/Content/nowadays',
         'wait-for selected_scenario/Window/Play',
         'tap selected_scenario/Window/Play',
         'wait-for new_game_intro/Adaptive/Continue 3',
         'tap new_game_intro/Adaptive/Continue',
         'wait 8',
         'tap gathering/GoEvolving1',
         'wait-for story/BottomPanel/GoGathering 3']
BUY = ['key Down', 'key Return', 'wait 0.3']
BACK = 'tap story/BottomPanel/GoGathering'


def gather(seconds):
    return [BACK, 'wait %g' % seconds, 'tap gathering/GoEvolving1', 'wait-for story/BottomPanel/GoGathering 3']


def buying(rounds):
    # Three purchases in the branch on screen, then the next branch (right for four rounds, left
    # for four) and two more there.
    steps = []
    for r in range(rounds):
        steps += gather(6) + BUY * 3 + ['key Right' if (r // 4) % 2 == 0 else 'key Left'] + BUY * 2
    return steps


PLANS = {
    # Two nodes, then more every few seconds until humanity is gone.
    'won': START + BUY * 2 + buying(40),
    # One disaster alone for long enough that the escape runs its course, then more nodes.
    'lost': START + BUY + gather(10) * 16 + buying(40),
}
# The window that comes at the end of each beginning: the results, and the people saved when the
# escape is complete.
ENDED_BY = {'won': ('completed',), 'lost': ('people_saved',)}
# The ends: from the saved beginning to the results and what follows them. OUT is the folder the
# gallery puts the pictures in.
CONTINUE = ['tap start/Continue', 'wait-for new_game_intro/Adaptive/Continue 3', 'tap new_game_intro/Adaptive/Continue',
            'wait 1']
RESULTS = ['wait-for completed/Cool 60', 'wait 3']
REPORT = ['tap completed/Report', 'wait-for report/Window/Header/Close', 'wait 0.5']
ENDS = {
    'won': CONTINUE + ['screenshot OUT/won_1_last_seconds.png'] + RESULTS + ['screenshot OUT/won_2_results.png'] +
    REPORT + ['screenshot OUT/won_3_report.png', 'tap report/Window/Header/Close', 'wait 0.5', 'tap completed/Cool',
              'wait-for rank_info/Window/Header/Close 10', 'screenshot OUT/won_4_rank.png',
              'tap rank_info/Window/Header/Close', 'wait-for ranks/Window/Ok 10', 'wait 2',
              'screenshot OUT/won_5_ranks.png'],
    'lost': CONTINUE + ['screenshot OUT/lost_1_escaping.png', 'wait-for people_saved/Window/Close 60', 'wait 0.5',
                        'screenshot OUT/lost_2_people_saved.png', 'tap people_saved/Window/Close'] + RESULTS +
    ['screenshot OUT/lost_3_results.png'] + REPORT + ['screenshot OUT/lost_4_report.png'],
}
END_HEADERS = {
    'won': """# The end of the won game begun by won_begin.script, continued on the game's own resources: its
# last seconds, the results, the report, the rank it earns and the ranks. Written by
# tools/gallery/write_ends.py with the windows that come on the way. OUT is the folder the pictures
# go to.""",
    'lost': """# The end of the game humanity escaped, begun by lost_begin.script, continued on the game's own
# resources: the escape's last seconds, the people saved, the results and the report. Written by
# tools/gallery/write_ends.py with the windows that come on the way. OUT is the folder the
# pictures go to.""",
}
HEADERS = {
    'won': """# The beginning of the gallery's won game: nowadays played headless under the quick tuning of
# tests/data/tree_script (points gather themselves) until a few seconds before humanity is gone,
# then saved. A played game written down by tools/gallery/write_ends.py (gather, open the tree,
# buy what the arrow keys reach, close each window that comes up); with the fixed frame time and
# seed the gallery runs it with, it plays the same every time. Write it again when it breaks.""",
    'lost': """# The beginning of the gallery's lost game: nowadays played headless under the quick tuning of
# tests/data/tree_script (points gather themselves) with a single disaster long enough for
# humanity's escape to run its course, then with more nodes bought, until a few seconds before
# the escape is complete; then saved. Written by tools/gallery/write_ends.py, as won_begin.script.""",
}


def play(steps, data, save=None, quick=True):
    """Plays `steps` on a fresh copy of `save` (a data directory; the gallery's player when None)."""
    shutil.rmtree(data, ignore_errors=True)
    if save:
        shutil.copytree(save, data)
    else:
        os.makedirs(data)
        shutil.copy(os.path.join(GALLERY, 'progress.xml'), os.path.join(data, 'application_data.xml'))
    script = data + '.script'
    with open(script, 'w') as f:
        f.write('\n'.join(steps + ['quit']) + '\n')
    command = [GAME, '--headless', '--fixed-dt', '0.0166', '--seed', '1', '--data-dir', data, '--script', script]
    if quick:
        command += ['--resources', 'tests/data/tree_script']
    run = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def clear_the_way(name, steps, attempt, wait):
    """Plays `steps` through `attempt(steps)` (which returns the return code and the log), tapping
    away each window in the way but those named in `wait`; returns (steps, None) once they play to
    the end, or (steps, failure) for a failure that is not a window in the way."""
    for _ in range(300):
        code, log = attempt(steps)
        if code == 0:
            return steps, None
        failure = FAILURE.search(log)
        if not failure:
            sys.exit('write_ends: %s: the game failed:\n%s' % (name, log[-1500:]))
        line, screen = int(failure.group(1)), failure.group(2)
        tappable = [t.strip() for t in failure.group(3).split(',')]
        if any(window in screen.split(', ') for window in wait):
            return steps, failure  # the window the plan is waiting for
        closer = next((t for t in tappable if t.endswith(CLOSERS)), None)
        if closer:
            steps[line - 1:line - 1] = ['wait-for %s 60' % closer, 'tap %s' % closer]
        elif steps[line - 2] != 'wait 0.5':
            steps[line - 1:line - 1] = ['wait 0.5']  # a window still opening
        else:
            return steps, failure
    sys.exit('write_ends: %s: too many windows' % name)


def write_beginning(name, work):
    steps = list(PLANS[name])
    data = os.path.join(work, name + '_begin')
    steps, failure = clear_the_way(name, steps, lambda s: play(s, data), ENDED_BY[name])
    if not failure or not any(window in failure.group(2).split(', ') for window in ENDED_BY[name]):
        sys.exit('write_ends: the plan of %s ended before the game did' % name)
    # Back to the planet for the last time before the end: the script stops in the tree just
    # before it, and the gallery plays the rest.
    line = int(failure.group(1))
    steps = steps[:max(i for i, step in enumerate(steps[:line - 1]) if step == BACK)]
    play(steps, data)
    return steps, data


def write_end(name, save, work):
    """The end's script: ENDS[name] with the windows on the way to each of its waits tapped away."""
    steps = list(ENDS[name])
    data = os.path.join(work, name + '_end')
    steps, failure = clear_the_way(name, steps, lambda s: play(s, data, save, quick=False), ())
    if failure:
        sys.exit('write_ends: %s: stuck at line %s:\n%s' % (name, failure.group(1), failure.group(0)))
    return steps


def main():
    if not os.access(GAME, os.X_OK):
        sys.exit('write_ends: build first: scripts/build.sh release && scripts/content.sh')
    with tempfile.TemporaryDirectory() as work:
        for name in PLANS:
            steps, save = write_beginning(name, work)
            with open(os.path.join(GALLERY, name + '_begin.script'), 'w') as f:
                f.write(HEADERS[name] + '\n' + '\n'.join(steps + ['quit']) + '\n')
            end = write_end(name, save, work)
            with open(os.path.join(GALLERY, name + '.script'), 'w') as f:
                f.write(END_HEADERS[name] + '\n' + '\n'.join(end + ['quit']) + '\n')
            print('write_ends: tools/gallery/%s_begin.script (%d steps), %s.script' % (name, len(steps), name))


if __name__ == '__main__':
    main()
