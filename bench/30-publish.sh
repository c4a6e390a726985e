#!/usr/bin/env bash
# The publishing run as its publish file grows: publish files of 10, 100 and 1,000 pages (documents
# of ten pages; text frames with styled paragraphs, an image per page, a table every ten pages),
# generated and published one after another in one process (bench_publish). Per size it prints the
# run's wall time (best of three runs) and time a page, the highest resident memory during the
# run, and the ratio of the run's time to a plain pugixml parse of the same file. --smoke runs
# only the 10 pages, once.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup publish bench_publish "$@"

if [ "$smoke" -eq 1 ]; then sizes=(10); runs=1; else sizes=(10 100 1000); runs=3; fi

work="$(mktemp -d /tmp/qv-bench-publish-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$bench" "$work" --runs "$runs" "${sizes[@]}"
