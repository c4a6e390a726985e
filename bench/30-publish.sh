#!/usr/bin/env bash
# The publishing run as its publication grows, through the plug-in's own session with its observers
# and panels (bench_publish run, as publish-shell runs it), each run a process of its own:
#   - publications of 10, 100 and 1,000 pages in documents of ten pages (text frames with styled
#     paragraphs, an image per page, a table every ten pages; every document saved and exported
#     as PDF);
#   - one document of 100, 300, 1,000 and 2,000 pages;
#   - a document-level flow over 100 and 1,000 pages.
# Per size it prints the best wall time of the runs and the time a page (with its ratio to the
# time a page of the smallest size of its kind), the process's peak memory (VmHWM, the highest of
# the runs), the physical floor (bench_floor: the same pages drawn through cairo into PDFs and the
# same document bytes written; best of the runs) and the plain pugixml parse of the publish file in
# a fresh process (best of the runs), each as "(<ratio>x ...)": the run's time over the reference.
# A run that does not end within BENCH_PUBLISH_TIMEOUT seconds (600 by default) is reported as
# such. --smoke runs ten pages in one document and a flow of five pages, once.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.bash"
bench_setup publish bench_publish "$@"
floor="$(dirname "$bench")/bench_floor"
[ -x "$floor" ] || { echo "publish: bench_floor not built beside $bench" >&2; exit 2; }

if [ "$smoke" -eq 1 ]; then
  runs=1
  documents=(10); single=(); flows=(5)
else
  runs=3
  documents=(10 100 1000); single=(100 300 1000 2000); flows=(100 1000)
fi
timeout_s="${BENCH_PUBLISH_TIMEOUT:-600}"

work="$(mktemp -d /tmp/qv-bench-publish-XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0

# measure <label> <pages> <generate options...>: prints the size's line; sets $per_page.
measure() {
  local label="$1" pages="$2"
  shift 2
  local folder="$work/$label-$pages"
  local best="" peak=0 made="" floor_best="" parse_best="" line
  for _ in $(seq 1 "$runs"); do
    rm -rf "$folder"
    "$bench" generate "$folder" "$pages" "$@"
    if ! line=$(timeout "$timeout_s" "$bench" run "$folder"); then
      echo "publish $label $pages pages: did not end well within ${timeout_s}s" >&2
      per_page=""
      status=1
      return
    fi
    local took mb
    took=$(awk '{print $2}' <<<"$line")
    mb=$(awk '{print $5}' <<<"$line")
    made=$(awk '{print $9}' <<<"$line")
    if [ -z "$best" ] || awk -v a="$took" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$took; fi
    if awk -v a="$mb" -v b="$peak" 'BEGIN { exit !(a > b) }'; then peak=$mb; fi
    local f p
    f=$("$floor" "$folder" "$made" "$@" | awk '{print $2}')
    if [ -z "$floor_best" ] || awk -v a="$f" -v b="$floor_best" 'BEGIN { exit !(a < b) }'; then floor_best=$f; fi
    p=$("$bench" parse "$folder/publish.xml" | awk '{print $2}')
    if [ -z "$parse_best" ] || awk -v a="$p" -v b="$parse_best" 'BEGIN { exit !(a < b) }'; then parse_best=$p; fi
  done
  rm -rf "$folder"
  per_page=$(awk -v t="$best" -v n="$made" 'BEGIN { printf "%.4f", t * 1000 / n }')
  local growth="1.00"
  [ -n "$base" ] && growth=$(awk -v a="$per_page" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
  awk -v label="$label" -v n="$made" -v t="$best" -v pp="$per_page" -v g="$growth" -v m="$peak" -v f="$floor_best" \
      -v p="$parse_best" 'BEGIN {
        printf "publish %s %d pages: %.3fs, %.3fms a page (%.2fx a page of the smallest), peak memory %.1f MB, " \
               "floor %.3fs (%.2fx the reference), pugixml parse %.4fs (%.1fx the reference)\n",
               label, n, t, pp, g, m, f, t / f, p, t / p }'
}

base=""
for n in "${documents[@]}"; do measure documents-of-10 "$n"; [ -z "$base" ] && base=$per_page; done
base=""
for n in "${single[@]+"${single[@]}"}"; do measure one-document "$n" --pages-per-document "$n"; [ -z "$base" ] && base=$per_page; done
base=""
for n in "${flows[@]}"; do measure flow "$n" --flow; [ -z "$base" ] && base=$per_page; done
exit "$status"
