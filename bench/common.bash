# Sourced by the bench parts: reads their arguments ([--smoke] [build folder], the folder also from
# BENCH_BUILD_DIR) and finds their program in the build folder. After
#   bench_setup <label> <program> "$@"
# $smoke is 1 or 0 and $bench the program's path; a missing folder or program ends the part.
bench_setup() {
  local label="$1" program="$2"
  shift 2
  smoke=0
  local build_dir="${BENCH_BUILD_DIR:-}"
  for arg in "$@"; do
    case "$arg" in
      --smoke) smoke=1 ;;
      *) if [ -z "$build_dir" ]; then build_dir="$arg"; fi ;;
    esac
  done
  if [ -z "$build_dir" ]; then
    echo "$label: no build folder (set BENCH_BUILD_DIR)" >&2
    exit 2
  fi
  bench="$(find "$build_dir" -name "$program" -type f -perm -u+x | head -n 1)"
  if [ -z "$bench" ]; then
    echo "$label: $program not built in $build_dir" >&2
    exit 2
  fi
}
