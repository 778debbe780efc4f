"""The evening's closing lines: each failed step with what it expected, then the count."""
import json
import pathlib
import sys

out = pathlib.Path(sys.argv[1])
passed = failed = 0
for size in sys.argv[2:]:
    results = out / size / 'results.json'
    if not results.exists():
        print(f'evening {size}: no results (the stage did not start; see {out / size})')
        failed += 1
        continue
    for r in json.loads(results.read_text()):
        if r['passed']:
            passed += 1
        else:
            failed += 1
            print(f'failed {size} {r["step"]}: {r["why"].strip().splitlines()[-1]}')
print(f'evening: {passed} passed, {failed} failed')
