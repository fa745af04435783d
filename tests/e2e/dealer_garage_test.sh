#!/usr/bin/env bash
# The shops from the menu, over two runs of one profile: a car bought at the dealer (and one the
# balance cannot pay for), then an engine level, a paint, a spoiler and a siren in the garage; the
# second run finds all of it saved and on the car in free drive.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/profile/prefs.sqlite"
dealer=Canvas/DealerCanvas
garage=Canvas/GarageCanvas/Panels
shops=$garage/HomePanel/List/Viewport/Content

cat >"$work/shop.gxs" <<S
wait frames 1
press Canvas/NicknamePanel/ApplyButton
wallet add 10000
expect coins 20000
press Canvas/HomePanel/DealerButton
wait until scene Dealer
wait until active $dealer true

# The third car costs 15000.
press $dealer/NextButton
press $dealer/NextButton
expect text $dealer/CarName "InterceptorSUV"
expect text $dealer/BuyButton/Text "15000"
press $dealer/BuyButton
expect coins 5000
expect balance Canvas/TopBar/PlayerCurrency
expect effect 19
expect pref int InterceptorSUVOwned 1
expect pref int BoughtCarNumber 1
expect pref int SpentCoin 15000
expect pref string SelectedVehicle "InterceptorSUV(Clone)"
expect active $dealer/BuyButton false
expect active $dealer/OwnedMark true

# The next one costs more than is left: refused, nothing changes.
press $dealer/NextButton
expect text $dealer/BuyButton/Text "25000"
press $dealer/BuyButton
expect effect 24
expect contains InformerCanvas/InfoText "NOT ENOUGH COINS"
expect coins 5000
expect pref absent TacticalVanOwned
expect pref int BoughtCarNumber 1
expect pref string SelectedVehicle "InterceptorSUV(Clone)"

# The bought car is the one on show in the menu's car panel, among the cars to pick from.
press Canvas/TopBar/HomeButton
wait until scene Start
wait frames 2
press Canvas/HomePanel/CarsButton
expect active InterceptorSUV(Clone) true
press Canvas/ChangeCarButtons/NextButton
expect pref string SelectedVehicle "PatrolSedan(Clone)"
press Canvas/ChangeCarButtons/PreviousButton
expect pref string SelectedVehicle "InterceptorSUV(Clone)"
press Canvas/CarsPanel/BackButton

# The garage works on it.
wallet add 5000
press Canvas/HomePanel/GarageButton
wait until scene Dealer
wait until active $garage/HomePanel true
expect active InterceptorSUV(Clone) true
press $shops/UpgradesButton
expect text $garage/EnginePanel/UpgradeButton/BuyLook/Price "2500"
press $garage/EnginePanel/UpgradeButton
expect coins 7500
expect effect 6
expect pref int "InterceptorSUV(Clone)EngineLevel" 1
wait frames 1
expect text $garage/EnginePanel/UpgradeButton/BuyLook/Price "2750"
press Canvas/GarageCanvas/BackButton
press $shops/PaintButton
press $garage/PaintPanel/Slots/PaintSlot4
expect pref color "InterceptorSUV(Clone)BodyColor" 0.08 0.2 0.7 1
expect pref int SpentCoin 17500
press Canvas/GarageCanvas/BackButton

wallet add 20000
press $shops/SpoilersButton
expect text $garage/SpoilerPanel/Parts/Part2/BuyButton/Text "5000"
press $garage/SpoilerPanel/Parts/Part2/BuyButton
expect coins 22500
expect effect 19
expect pref int "InterceptorSUV(Clone)Spoiler_2" 1
expect pref int "InterceptorSUV(Clone)SelectedSpoiler" 1
expect active InterceptorSUV(Clone)/Spoilers/Spoiler_2 true
expect active $garage/SpoilerPanel/Parts/Part2/BuyButton false
press Canvas/GarageCanvas/BackButton
press $shops/SirensButton
press $garage/SirenPanel/Parts/Part3
expect coins 15500
expect pref int "InterceptorSUV(Clone)Siren_3" 1
expect pref int "InterceptorSUV(Clone)SelectedSiren" 2
expect active InterceptorSUV(Clone)/Sirens/Siren_3 true
expect active InterceptorSUV(Clone)/Sirens/Siren_1 false
expect pref int SpentCoin 29500
press Canvas/TopBar/HomeButton
wait until scene Start
S

cat >"$work/drive.gxs" <<S
wait frames 1
expect coins 15500
expect pref int InterceptorSUVOwned 1
expect pref int BoughtCarNumber 1
expect pref int SpentCoin 29500
expect pref string SelectedVehicle "InterceptorSUV(Clone)"
expect pref int "InterceptorSUV(Clone)EngineLevel" 1
press Canvas/HomePanel/SinglePlayerButton
press Canvas/SinglePlayerPanel/SPWindow/ModesPanel/FreeDriveButton
wait until scene City timeout 30
wait until exists InterceptorSUV(Clone)
wait frames 2
expect level InterceptorSUV(Clone) engine 1
expect paint InterceptorSUV(Clone)/Body 0.056 0.14 0.49 0.7
expect active InterceptorSUV(Clone)/Spoilers/Spoiler_2 true
expect active InterceptorSUV(Clone)/Sirens/Siren_3 true
expect active InterceptorSUV(Clone)/Sirens/Siren_1 false
S

"$game" --headless --profile "$profile" --script "$work/shop.gxs"
"$game" --headless --profile "$profile" --script "$work/drive.gxs"
echo "dealer and garage: ok"
