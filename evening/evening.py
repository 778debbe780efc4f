"""One evening on the real program at one screen size: each step a named test, run in order.

The steps stand in the steps_*.py modules beside this one: steps_evening.py first, then the
others in the order of their names (a module after those it borrows from), and quitting while
a song plays last. A failing step keeps its screenshot, what was heard during it and what it
expected in the output folder; the evening goes on with the next step, starting the program
again if it died.
"""
import argparse
import importlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import time
import traceback

import fixtures
from show import STEPS, Evening, note_hz, step
from station import Stage, StepFailed

HERE = pathlib.Path(__file__).resolve().parent
for module in ['steps_evening'] + sorted(p.stem for p in HERE.glob('steps_*.py') if p.stem != 'steps_evening'):
    importlib.import_module(module)


@step
def quit_while_playing(ev):
    ev.open_song(ev.songs['mid'])
    ev.heard_tone(note_hz(fixtures.MIDI_NOTE), 'the MIDI song before quitting')
    return {'seconds to end': ev.quit_through_the_exit_question()}


def fetch_corpus():
    """The real-song corpus in its cache before the stage leaves the network (evening/run has
    fetched it when it started this evening); the steps read only the cache."""
    if os.environ.get('TAMBORO_CORPUS_READY'):
        return
    done = subprocess.run([str(HERE.parent / 'scripts' / 'fetch-corpus')], stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(1)  # fetch-corpus has told why
    os.environ['TAMBORO_CORPUS'] = done.stdout.strip()
    os.environ['TAMBORO_CORPUS_READY'] = '1'


def own_loopback():
    """Runs the evening again in a network namespace of its own, where it can make one, so that
    stages at once (the two sizes, the faults) do not share the remote's port."""
    if os.environ.get('EVENING_OWN_LOOPBACK') or os.geteuid() != 0 or not shutil.which('unshare'):
        return
    os.environ['EVENING_OWN_LOOPBACK'] = '1'
    command = 'ip link set lo up && exec "$0" "$@"'
    os.execvp('unshare', ['unshare', '--net', 'sh', '-c', command, sys.executable, *sys.argv])


def main():
    fetch_corpus()
    own_loopback()
    parser = argparse.ArgumentParser()
    parser.add_argument('program')
    parser.add_argument('out')
    parser.add_argument('--size', default='1920x1080')
    parser.add_argument('--steps', default='')
    args = parser.parse_args()
    width, height = map(int, args.size.split('x'))
    out = pathlib.Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    for old in [*out.glob('*.png'), *out.glob('*.wav'), *out.glob('*.txt')]:
        old.unlink()
    wanted = set(filter(None, args.steps.split(',')))
    results = []
    with Stage(args.program, out / 'stage', width, height) as stage:
        songs = fixtures.make(stage.home / 'Evening Songs')
        ev = Evening(stage, songs, out)
        for function in STEPS:
            name = function.__name__
            if wanted and name not in wanted:
                continue
            mark = stage.recorder.mark()
            t0 = time.monotonic()
            try:
                if name != 'first_start':
                    ev.ensure_program()
                figures = function(ev) or {}
                results.append({'step': name, 'passed': True, 'seconds': round(time.monotonic() - t0, 1),
                                'figures': figures})
                print(f'PASS {args.size} {name} ({time.monotonic() - t0:.1f} s) {figures or ""}', flush=True)
            except Exception as error:
                why = str(error) if isinstance(error, StepFailed) else traceback.format_exc()
                try:
                    stage.screenshot(out / f'{name}.png')
                except Exception:
                    pass
                stage.recorder.save(mark, out / f'{name}.wav')
                (out / f'{name}.txt').write_text(why + '\n')
                results.append({'step': name, 'passed': False, 'why': why})
                # What the failed step left open must not fail the next: the program starts again.
                stage.quit_program(kill=True)
                print(f'FAIL {args.size} {name}: {why} (see {out}/{name}.png, .wav)', flush=True)
    (out / 'results.json').write_text(json.dumps(results, indent=1))
    return 0 if all(r['passed'] for r in results) else 1


if __name__ == '__main__':
    sys.exit(main())
