#include "content/scenes/DrivingHud.h"

#include "content/audio/SynthesizedClips.h"
#include "content/ui/UiKit.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/HornAndSiren.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace gx::content {

void BuildDrivingHud(Engine& engine) {
    GameObject* sound = engine.CreateObject("ButtonAudio");
    sound->AddComponent<ButtonAudio>()->audios = SynthesizedClips::LoadSoundEffects();

    GameObject* canvas = MakeCanvas(engine, "HudCanvas", 10);
    Transform* root = &canvas->transform();
    GameObject* horn =
        MakePanel(engine, "HornButton", root, {{1, 0}, {-140, 140}, {150, 150}}, {0, 0, 0, 0.35f});
    MakePanel(engine, "Icon", &horn->transform(), {{0.5f, 0.5f}, {0, 0}, {100, 100}}, Color::White())
        ->GetComponent<Image>()
        ->sprite = "ui/round_horn";
    MakeLabel(engine, "Label", &horn->transform(), {{0.5f, 0}, {0, -20}, {150, 40}}, "HORN (H)", 24);
    horn->AddComponent<HornButton>();

    GameObject* siren =
        MakePanel(engine, "SirenButton", root, {{1, 0}, {-310, 140}, {150, 150}}, {0, 0, 0, 0.35f});
    GameObject* icon =
        MakePanel(engine, "Icon", &siren->transform(), {{0.5f, 0.5f}, {0, 0}, {100, 100}}, Color::White());
    icon->GetComponent<Image>()->sprite = "ui/round_siren";
    MakeLabel(engine, "Label", &siren->transform(), {{0.5f, 0}, {0, -20}, {150, 40}}, "SIREN (E)", 24);
    siren->AddComponent<SirenSoundButton>()->soundButtonImage = icon->GetComponent<Image>();
}

}  // namespace gx::content
