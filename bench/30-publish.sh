#!/usr/bin/env bash
# The publishing run as its publication grows, through the plug-in's own session with its observers
# and panels (bench_publish run, as publish-shell runs it), each run a process of its own:
#   - publications of 10, 100 and 1,000 pages in documents of ten pages (text frames with styled
#     paragraphs, an image per page, a table every ten pages; every document saved and exported
#     as PDF);
#   - one document of 100, 300, 1,000 and 2,000 pages;
#   - a document-level flow over 100 and 1,000 pages.
# Per size it prints the best wall time of the runs and the time a page (with its ratio to the
# time a page of the smallest size of its kind); whose code the runs spent it in: the plug-in's own,
# the stand-in's (the host library, and the benchmark's shell) and the libraries' (with the system
# calls made from them), as shares of the samples of one more run (bench/CodeShares.h: sampling
# slows a run down, so the timed runs are not sampled); the same publication with the export
# switched off (saved, not exported as PDF: best of as many runs) with its shares; the process's
# peak memory (VmHWM, the highest of the timed runs); the stand-in's floor
# (bench_floor: the same pages drawn through cairo into PDFs and the same document bytes written,
# which is what the stand-in costs at the least, not the plug-in; best of the runs) and the plain
# pugixml parse of the publish file in a fresh process (best of the runs), each as "(<ratio>x ...)":
# the run's time over the reference. The plug-in's own share is what the product costs: the rest is
# the stand-in and the libraries, which a real host replaces.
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

# shares <plug-in> <stand-in> <libraries>: the three sample counts as "the plug-in's own code a%,
# the stand-in b%, libraries c%".
shares() {
  awk -v p="$1" -v s="$2" -v l="$3" 'BEGIN { t = p + s + l; if (t == 0) t = 1;
    printf "the plug-in\047s own code %.0f%%, the stand-in %.0f%%, libraries %.0f%%", 100 * p / t, 100 * s / t, 100 * l / t }'
}

# measure <label> <pages> <generate options...>: prints the size's line; sets $per_page.
measure() {
  local label="$1" pages="$2"
  shift 2
  local folder="$work/$label-$pages" bare_folder="$work/$label-$pages-no-export"
  local best="" peak=0 made="" floor_best="" parse_best="" line bare_line bare_best=""
  local samples bare_samples
  for _ in $(seq 1 "$runs"); do
    rm -rf "$folder" "$bare_folder"
    "$bench" generate "$folder" "$pages" "$@"
    "$bench" generate "$bare_folder" "$pages" "$@" --no-export
    if ! line=$(timeout "$timeout_s" "$bench" run "$folder") ||
       ! bare_line=$(timeout "$timeout_s" "$bench" run "$bare_folder"); then
      echo "publish $label $pages pages: did not end well within ${timeout_s}s" >&2
      per_page=""
      status=1
      return
    fi
    local took mb bare_took
    took=$(awk '{print $2}' <<<"$line")
    mb=$(awk '{print $5}' <<<"$line")
    made=$(awk '{print $9}' <<<"$line")
    bare_took=$(awk '{print $2}' <<<"$bare_line")
    if [ -z "$best" ] || awk -v a="$took" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$took; fi
    if [ -z "$bare_best" ] || awk -v a="$bare_took" -v b="$bare_best" 'BEGIN { exit !(a < b) }'; then bare_best=$bare_took; fi
    if awk -v a="$mb" -v b="$peak" 'BEGIN { exit !(a > b) }'; then peak=$mb; fi
    local f p
    f=$("$floor" "$folder" "$made" "$@" | awk '{print $2}')
    if [ -z "$floor_best" ] || awk -v a="$f" -v b="$floor_best" 'BEGIN { exit !(a < b) }'; then floor_best=$f; fi
    p=$("$bench" parse "$folder/publish.xml" | awk '{print $2}')
    if [ -z "$parse_best" ] || awk -v a="$p" -v b="$parse_best" 'BEGIN { exit !(a < b) }'; then parse_best=$p; fi
  done
  # One more run of each, sampled, for the shares.
  rm -rf "$folder" "$bare_folder"
  "$bench" generate "$folder" "$pages" "$@"
  "$bench" generate "$bare_folder" "$pages" "$@" --no-export
  if ! line=$(timeout "$timeout_s" "$bench" run "$folder" --shares) ||
     ! bare_line=$(timeout "$timeout_s" "$bench" run "$bare_folder" --shares); then
    echo "publish $label $pages pages: the sampled run did not end well within ${timeout_s}s" >&2
    per_page=""
    status=1
    return
  fi
  read -r -a samples <<<"$(awk '{print $12, $13, $14}' <<<"$line")"
  read -r -a bare_samples <<<"$(awk '{print $12, $13, $14}' <<<"$bare_line")"
  rm -rf "$folder" "$bare_folder"
  per_page=$(awk -v t="$best" -v n="$made" 'BEGIN { printf "%.4f", t * 1000 / n }')
  local growth="1.00"
  [ -n "$base" ] && growth=$(awk -v a="$per_page" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
  local own bare_own
  own=$(shares "${samples[@]}")
  bare_own=$(shares "${bare_samples[@]}")
  awk -v label="$label" -v n="$made" -v t="$best" -v pp="$per_page" -v g="$growth" -v m="$peak" -v f="$floor_best" \
      -v p="$parse_best" -v own="$own" -v b="$bare_best" -v bown="$bare_own" 'BEGIN {
        printf "publish %s %d pages: %.3fs, %.3fms a page (%.2fx a page of the smallest), spent in %s; " \
               "without the export %.3fs, spent in %s; peak memory %.1f MB, " \
               "the stand-in\047s floor %.3fs (%.2fx the reference), pugixml parse %.4fs (%.1fx the reference)\n",
               label, n, t, pp, g, own, b, bown, m, f, t / f, p, t / p }'
}

base=""
for n in "${documents[@]}"; do measure documents-of-10 "$n"; [ -z "$base" ] && base=$per_page; done
base=""
for n in "${single[@]+"${single[@]}"}"; do measure one-document "$n" --pages-per-document "$n"; [ -z "$base" ] && base=$per_page; done
base=""
for n in "${flows[@]}"; do measure flow "$n" --flow; [ -z "$base" ] && base=$per_page; done
exit "$status"
