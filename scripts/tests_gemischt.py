#!/usr/bin/env python3
"""Runs each test executable of a build as one program, whole and in shuffled
order, as CTest would start it (its working directory, environment and
filter), to find tests that pass only alone or only in their usual order.

  scripts/tests_gemischt.py [build/dev] [seed ...]   (seeds default: 1 2 3)

Window cases need a display: run it under xvfb-run. TESTS_GEMISCHT_JOBS runs
that many at once (1 unless set). Prints one line per run and exits 1 when
any failed."""
import json, os, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build = sys.argv[1] if len(sys.argv) > 1 else 'build/dev'
seeds = sys.argv[2:] or ['1', '2', '3']
info = json.loads(subprocess.run(['ctest', '--test-dir', build, '--show-only=json-v1'],
                                 check=True, capture_output=True, text=True).stdout)

programs = {}
for test in info['tests']:
    cmd = test.get('command') or []
    if len(cmd) < 2 or not cmd[1].startswith('--gtest_filter='):
        continue
    props = {p['name']: p['value'] for p in test.get('properties', [])}
    # The filter is "<Suite>.*<rest>": the rest holds what the program's own
    # registration leaves out (window cases, say); the program whole is "*<rest>".
    pattern = cmd[1][len('--gtest_filter='):]
    rest = pattern.split('.*', 1)[1] if '.*' in pattern else ''
    key = (cmd[0], rest, props.get('WORKING_DIRECTORY', build))
    programs.setdefault(key, props.get('ENVIRONMENT', []))

def run_once(exe, rest, workdir, env, seed):
    args = [exe, '--gtest_filter=*' + rest, '--gtest_brief=1']
    if seed != 'whole':
        args += ['--gtest_shuffle', '--gtest_random_seed=' + seed]
    # The programs print their own texts in the game's code page.
    done = subprocess.run(args, cwd=workdir, env=env, capture_output=True, text=True, errors='replace')
    report = f"{'ok' if done.returncode == 0 else 'FAILED':6} {os.path.basename(exe)} {seed}"
    if done.returncode != 0:
        lines = (done.stdout + done.stderr).splitlines()
        marked = [l for l in lines if 'FAILED' in l or 'Failure' in l or 'ERROR' in l]
        report += '\n' + '\n'.join(marked[:20] or lines[-30:])
    return done.returncode == 0, report

# The runs of one program one after another: two at once could share its
# files.
def run_program(item):
    (exe, rest, workdir), environment = item
    env = dict(os.environ)
    for pair in environment:
        name, _, value = pair.partition('=')
        env[name] = value
    return [run_once(exe, rest, workdir, env, seed) for seed in ['whole'] + seeds]

failed = 0
with ThreadPoolExecutor(max_workers=int(os.environ.get('TESTS_GEMISCHT_JOBS', '1'))) as pool:
    for results in pool.map(run_program, sorted(programs.items())):
        for ok, report in results:
            print(report, flush=True)
            failed += not ok
sys.exit(1 if failed else 0)
