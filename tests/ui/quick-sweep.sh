#!/usr/bin/env bash
# Sweeps the quick hands' seeds FROM-TO of every kind (or of those ACCOUNTING_QUICK_KINDS names) over several
# test processes at once, each a ui_tests of its own (its own settings), the seeds dealt out in turn; then
# lists each failing script on one line, and with ACCOUNTING_QUICK_SHORTEN=1 its shortest form. Every
# process's whole output stays in the folder named at the end.
#   tests/ui/quick-sweep.sh FROM TO [PROCESSES=6] [BUILD=build]
# e.g. ACCOUNTING_QUICK_KINDS=sale,counter ACCOUNTING_QUICK_SHORTEN=1 tests/ui/quick-sweep.sh 1 200
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ $# -lt 2 ]; then
  sed -n '2,7p' "$0"
  exit 2
fi
from=$1
to=$2
processes=${3:-6}
build=${4:-build}
tests="$build/tests/ui_tests"
[ -x "$tests" ] || { echo "no $tests: build ui_tests first" >&2; exit 2; }
out=$(mktemp -d /tmp/quick-sweep.XXXXXX)
started=$(date +%s)
pids=()
for ((part = 0; part < processes; ++part)); do
  seeds=()
  for ((seed = from + part; seed <= to; seed += processes)); do
    seeds+=("$seed")
  done
  [ ${#seeds[@]} -gt 0 ] || continue
  list=$(IFS=,; echo "${seeds[*]}")
  ACCOUNTING_QUICK_SEEDS="$list" QT_QPA_PLATFORM=offscreen \
    "$tests" --gtest_filter='QuickHandsSweep*' >"$out/part-$part.log" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
seconds=$(( $(date +%s) - started ))
cat "$out"/part-*.log | grep -h '^quick-hands differ: ' | sed 's/^quick-hands differ: //' | sort >"$out/differ.txt" || true
cat "$out"/part-*.log | grep -h '^quick-hands shortened: ' | sed 's/^quick-hands shortened: //' | sort \
  >"$out/shortened.txt" || true
echo "seeds $from-$to over $processes processes in ${seconds}s; $(wc -l <"$out/differ.txt") scripts differ"
cat "$out/differ.txt"
if [ -s "$out/shortened.txt" ]; then
  echo "shortened:"
  cat "$out/shortened.txt"
fi
echo "each process's output: $out"
[ "$failed" -eq 0 ] || [ -s "$out/differ.txt" ] || echo "a process failed otherwise: see its log" >&2
exit $failed
