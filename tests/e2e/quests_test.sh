#!/usr/bin/env bash
# A quest reached by playing (a new name) is claimed once from the quest window, paid once, and
# still shows as claimed after a restart; counted quests show their progress.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/prefs.sqlite"
rows=Canvas/QuestsPanel/QuestList/Viewport/Content

cat >"$work/claim.gxs" <<S
set pref int PassedTCMissionNumber 6
set pref int PassedChaseMissionNumber 3
wait until active Canvas/NicknamePanel true timeout 5
type Canvas/NicknamePanel/NicknameInput "Officer Quest"
press Canvas/NicknamePanel/ApplyButton
expect pref string ChangeName "Changed"
press Canvas/TopBar/QuestsButton
expect active Canvas/QuestsPanel true
expect text $rows/Quest8/Description "Change player name"
expect text $rows/Quest8/Reward "1000"
expect active $rows/Quest8/ClaimButton true
expect text $rows/Quest4/Progress "9/10"
expect active $rows/Quest4/ClaimButton false
expect active $rows/Quest4/NotClaimed true
press $rows/Quest8/ClaimButton
expect coins 11000
expect pref string ChangeName "Done"
expect active $rows/Quest8/ClaimButton false
expect active $rows/Quest8/Claimed true
# A tenth pass shows on the next opening.
press Canvas/QuestsPanel/BackButton
set pref int PassedParkingMissionNumber 1
press Canvas/TopBar/QuestsButton
expect text $rows/Quest4/Progress "10/10"
expect active $rows/Quest4/ClaimButton true
expect text $rows/Quest9/Progress "10/20"
S

cat >"$work/restart.gxs" <<S
wait until active Canvas/HomePanel true timeout 5
expect coins 11000
press Canvas/TopBar/QuestsButton
expect active $rows/Quest8/Claimed true
expect active $rows/Quest8/ClaimButton false
expect text $rows/Quest8/Progress "1/1"
expect pref string ChangeName "Done"
# A name changed again leaves the claimed quest claimed.
press Canvas/QuestsPanel/BackButton
press Canvas/HomePanel/ChangeNameButton
type Canvas/NicknamePanel/NicknameInput "Officer Again"
press Canvas/NicknamePanel/ApplyButton
expect pref string ChangeName "Done"
expect coins 11000
S

for run in claim restart; do
    echo "== $run"
    "$game" --headless --seed 1 --profile "$profile" --script "$work/$run.gxs" | grep -v '^\[info\]'
done
