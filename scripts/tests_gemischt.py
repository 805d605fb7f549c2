#!/usr/bin/env python3
"""Runs each test executable of a build as one program, whole and in shuffled
order, as CTest would start it (its working directory, environment and
filter), to find tests that pass only alone or only in their usual order.

  scripts/tests_gemischt.py [build/dev] [seed ...]   (seeds default: 1 2 3)

Window cases need a display: run it under xvfb-run. Prints one line per run
and exits 1 when any failed."""
import json, os, subprocess, sys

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

failed = 0
for (exe, rest, workdir), environment in sorted(programs.items()):
    env = dict(os.environ)
    for pair in environment:
        name, _, value = pair.partition('=')
        env[name] = value
    for seed in ['whole'] + seeds:
        args = [exe, '--gtest_filter=*' + rest, '--gtest_brief=1']
        if seed != 'whole':
            args += ['--gtest_shuffle', '--gtest_random_seed=' + seed]
        run = subprocess.run(args, cwd=workdir, env=env, capture_output=True, text=True)
        verdict = 'ok' if run.returncode == 0 else 'FAILED'
        print(f'{verdict:6} {os.path.basename(exe)} {seed}', flush=True)
        if run.returncode != 0:
            failed += 1
            lines = (run.stdout + run.stderr).splitlines()
            marked = [l for l in lines if 'FAILED' in l or 'Failure' in l or 'ERROR' in l]
            print('\n'.join(marked[:20] or lines[-30:]))
sys.exit(1 if failed else 0)
