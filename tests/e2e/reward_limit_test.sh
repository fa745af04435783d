#!/usr/bin/env bash
# The pop-up reward pays 20000 at most seven times per profile, across launches: a profile that has
# had five gets its sixth in one run and its seventh in the next, and no eighth; the plain reward
# button pays its 10000 all along.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/prefs.sqlite"

common='advert load-delay 0.2
advert rewarded-length 2
advert rewarded-close-delay 1
set pref string Nickname "Officer Seven"
wait until active Canvas/HomePanel true timeout 5'

# Watches the pop-up's video to the end and closes it.
watch_popup='wait seconds 0.5
press Canvas/TopBar/RewardOffers/PopUpRewardButton
expect advert showing true
wait seconds 2.2
advert close
wait frames 3'

cat >"$work/sixth.gxs" <<S
set pref int RewardedWatchCount 5
$common
$watch_popup
expect pref int RewardedWatchCount 6
expect coins 30000
expect active Canvas/TopBar/RewardOffers/PopUpSuccess true
S

cat >"$work/seventh.gxs" <<S
$common
expect pref int RewardedWatchCount 6
$watch_popup
expect pref int RewardedWatchCount 7
expect coins 50000
# The limit is reached: no further video is asked for, so the pop-up shows nothing.
wait seconds 1
press Canvas/TopBar/RewardOffers/PopUpRewardButton
wait frames 2
expect advert showing false
expect pref int RewardedWatchCount 7
expect coins 50000
S

cat >"$work/after.gxs" <<S
$common
expect active Canvas/TopBar/RewardOffers/PopUpRewardButton false
expect pref int RewardedWatchCount 7
wait seconds 0.5
press Canvas/TopBar/RewardOffers/RewardVideoButton
expect advert showing true
wait seconds 2.2
advert close
wait frames 3
expect coins 60000
expect pref int RewardedWatchCount 7
S

for run in sixth seventh after; do
    echo "== $run"
    "$game" --headless --seed 1 --profile "$profile" --script "$work/$run.gxs" | grep -v '^\[info\]'
done

# The same timings given as options rather than steps.
cat >"$work/options.gxs" <<S
set pref string Nickname "Officer Seven"
wait until active Canvas/HomePanel true timeout 5
wait seconds 0.5
press Canvas/TopBar/RewardOffers/RewardVideoButton
wait seconds 1.2
advert close
wait frames 3
expect coins 60000
expect text InformerCanvas/InfoText "NO REWARD: THE VIDEO WAS CLOSED BEFORE THE END"
S
echo "== options"
"$game" --headless --seed 1 --profile "$profile" --script "$work/options.gxs" \
    --ad-load-delay 0.2 --ad-rewarded-length 2 --ad-close-delay 1 | grep -v '^\[info\]'

