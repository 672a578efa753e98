# Starting programs under Wine in the Windows tests. Now and then Wine ends a program before it
# has run: status 1, nothing on standard output or error, no port opened. That is Wine's, not the
# program's, so such a start gets one more; each is counted and named in the log, and a run in
# which it happens more than once is no longer chance and fails. Sourced, not run; the caller
# defines fail MESSAGE.

wine_restarts=0

# run_under_wine WHAT RETRY OUT ERR COMMAND...: runs COMMAND with standard output to OUT, error to
# ERR and no input, and leaves its exit status in wine_status. With RETRY "retry", a start that
# Wine ended before the program ran is made once more.
run_under_wine() {
  local what=$1 retry=$2 out=$3 err=$4
  shift 4
  wine_status=0
  "$@" >"$out" 2>"$err" </dev/null || wine_status=$?
  if [ "$retry" = retry ] && [ "$wine_status" = 1 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    wine_restarts=$((wine_restarts + 1))
    echo "note: $what: Wine ended the program before it ran ($wine_restarts so far); starting it once more"
    wine_status=0
    "$@" >"$out" 2>"$err" </dev/null || wine_status=$?
  fi
}

# wine_restarts_said: the run's count, last in its log; more than one fails the run.
wine_restarts_said() {
  echo "Wine ended a program before it ran $wine_restarts time(s) in this run"
  [ "$wine_restarts" -lt 2 ] || fail "Wine ended programs before they ran $wine_restarts times: more than chance"
}
