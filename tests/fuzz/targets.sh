# Sourced by run.sh and smoke.sh: the dictionary each fuzz target uses, and its options.
fuzz_dictionary() {
  case $1 in
    fuzz_fen) echo fen ;;
    fuzz_configuration) echo ini ;;
    fuzz_input_decoder) echo input ;;
    fuzz_selection_criteria) echo criteria ;;
    fuzz_uci_info) echo uci ;;
    *) echo pgn ;;
  esac
}
# Inputs up to 16 KiB (several games, long comments and lines); a run of 10 s on one input is
# a hang; more than 2 GiB of memory is a fault.
fuzz_options=(-max_len=16384 -timeout=10 -rss_limit_mb=2048)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
