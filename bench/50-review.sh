#!/usr/bin/env bash
# The review tree after one changed frame: a document of 1,000 and of 10,000 pages with one linked
# frame on each page (a content item each), the tree built from the document, then single frames
# changed through the set-tag command (their field, then their content item); the observers bring
# the tree up to date. Prints per size the rebuild's time against each update's (bench_review, one
# process a size; with --smoke one document of 20 pages).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup review bench_review "$@"

if [ "$smoke" -eq 1 ]; then sizes=(20); else sizes=(1000 10000); fi
timeout_s="${BENCH_REVIEW_TIMEOUT:-900}"
work="$(mktemp -d /tmp/qv-bench-review-XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0
for pages in "${sizes[@]}"; do
  if ! timeout "$timeout_s" "$bench" "$pages" --folder "$work"; then
    echo "review: the run of $pages pages failed or did not end within ${timeout_s}s" >&2
    status=1
  fi
done
exit "$status"
