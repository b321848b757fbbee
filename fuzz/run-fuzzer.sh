#!/usr/bin/env bash
# run-fuzzer.sh BINARY SEED_DIR SECONDS: a short fuzzing run on a scratch copy of the seeds;
# FUZZ_SECONDS, when set, runs it that long instead.
set -euo pipefail
bin=$1 seeds=$2 seconds=${FUZZ_SECONDS:-$3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/"
cd "$work"
# Any single allocation past -malloc_limit_mb is a fault: the largest a legitimate input needs
# is a 64 MiB message, far below the gigabyte an unchecked 16384-a-side window would take.
"$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=128 -timeout=10 \
	-print_final_stats=1 corpus
