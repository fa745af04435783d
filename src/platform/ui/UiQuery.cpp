#include "platform/ui/UiQuery.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gx {
namespace {

std::string Quote(const std::string& path) { return "\"" + path + "\""; }

GameObject* FindRoot(Engine& engine, const std::string& name) {
    GameObject* found = nullptr;
    engine.ForEachObject(true, [&](GameObject& o) {
        // Objects being destroyed are skipped, so a replacement with the same name can be found.
        if (!o.transform().parent() && o.name() == name && !o.destroying()) found = &o;
        return found == nullptr;
    });
    return found;
}

GameObject* FindAnywhere(Engine& engine, const std::string& name) {
    GameObject* found = nullptr;
    engine.ForEachObject(true, [&](GameObject& o) {
        if (o.name() == name && !o.destroying()) found = &o;
        return found == nullptr;
    });
    return found;
}

}  // namespace

GameObject* UiQuery::FindObject(Engine& engine, const std::string& path, std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    auto slash = path.find('/');
    GameObject* found = nullptr;
    // A bare name prefers a root object and falls back to a match at any depth.
    if (slash == std::string::npos) {
        found = FindRoot(engine, path);
        if (!found) found = FindAnywhere(engine, path);
    } else {
        // Several roots may share a name (a persistent canvas and a scene one); try each.
        std::string rootName = path.substr(0, slash);
        engine.ForEachObject(true, [&](GameObject& o) {
            if (o.transform().parent() || o.name() != rootName || o.destroying()) return true;
            // For "HUD/Map/Icon" the root is "HUD" and Find gets "Map/Icon". A root without that
            // child is passed over and the next root of the same name is tried.
            if (Transform* t = o.transform().Find(path.substr(slash + 1))) found = &t->gameObject();
            return found == nullptr;
        });
    }
    if (!found) error = "no object at " + Quote(path);
    return found;
}

std::string UiQuery::CheckActive(const GameObject& o, const std::string& path) {
    if (o.activeInHierarchy()) return {};
    // Name the object that switched the path off: that is what a reader of the script needs.
    const Transform* off = &o.transform();
    // The walk goes up to the root and keeps overwriting off, so the topmost inactive ancestor is
    // named: if both Canvas and Menu are off, the message for "Canvas/Menu/Play" names Canvas.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) off = t;
    if (&off->gameObject() == &o) return Quote(path) + " is inactive";
    return Quote(path) + " is inside inactive \"" + off->gameObject().name() + "\"";
}

std::string UiQuery::CheckOperable(const GameObject& o, const std::string& path, bool interactable) {
    if (interactable) return {};
    if (!CanvasGroup::AllowsInteraction(o))
        return Quote(path) + " is in a CanvasGroup that is not interactable";
    if (const Canvas* modal = Canvas::ModalOver(o))
        return Quote(path) + " is under the modal canvas \"" + modal->name() + "\"";
    return Quote(path) + " is not interactable";
}

namespace {

// A pointer cannot reach a control under a group that lets clicks through.
std::string CheckClickable(const GameObject& o, const std::string& path) {
    if (const CanvasGroup* g = CanvasGroup::ClickThroughGroup(o))
        return Quote(path) + " does not take clicks (CanvasGroup on \"" + g->name() + "\" lets them through)";
    return {};
}

// On success the result is empty and out is set. A non-empty result can come with out set too, as
// for a disabled component, so callers must test the message and not the pointer.
template <class T>
std::string Operate(Engine& engine, const std::string& path, const char* typeName, T*& out) {
    std::string error;
    out = UiQuery::Find<T>(engine, path, error, typeName);
    if (!out) return error;
    if (!out->enabled()) return Quote(path) + ": its " + typeName + " is disabled";
    return CheckClickable(out->gameObject(), path);
}

}  // namespace

std::string UiQuery::Press(Engine& engine, const std::string& path) {
    std::string error;
    GameObject* o = FindObject(engine, path, error);
    if (!o) return error;
    // A Button wins when the object has both. An object with neither goes on to the Button branch,
    // so an active one is reported as having no Button.
    if (!o->GetComponent<Button>() && o->GetComponent<Toggle>()) {
        Toggle* toggle = nullptr;
        if (std::string e = Operate(engine, path, "Toggle", toggle); !e.empty()) return e;
        return CheckOperable(*o, path, toggle->Press());
    }
    Button* button = nullptr;
    if (std::string e = Operate(engine, path, "Button", button); !e.empty()) return e;
    return CheckOperable(*o, path, button->Press());
}

std::string UiQuery::Type(Engine& engine, const std::string& path, const std::string& text) {
    InputField* field = nullptr;
    if (std::string e = Operate(engine, path, "InputField", field); !e.empty()) return e;
    // Focus is tried before readOnly is looked at, so a field that refuses focus is reported as
    // not interactable even if it is also read-only.
    if (!field->Focus()) return CheckOperable(field->gameObject(), path, false);
    if (field->readOnly) return Quote(path) + " is read-only";
    field->SetText("");  // select all, then type over it
    field->TypeText(text);
    field->Submit();
    return {};
}

std::string UiQuery::Submit(Engine& engine, const std::string& path) {
    InputField* field = nullptr;
    if (std::string e = Operate(engine, path, "InputField", field); !e.empty()) return e;
    return CheckOperable(field->gameObject(), path, field->Submit());
}

std::string UiQuery::SetToggle(Engine& engine, const std::string& path, bool on) {
    Toggle* toggle = nullptr;
    if (std::string e = Operate(engine, path, "Toggle", toggle); !e.empty()) return e;
    // Already in the wanted state counts as success, even for a toggle that is not interactable,
    // and raises no event.
    if (toggle->isOn() == on) return {};
    if (!toggle->Press()) return CheckOperable(toggle->gameObject(), path, false);
    // Press can return true with the state unchanged: Toggle::Set turns an off request back into
    // on for the last toggle on in a group without allowSwitchOff.
    if (toggle->isOn() != on) return Quote(path) + " stays on: its group keeps one toggle on";
    return {};
}

std::string UiQuery::SetSlider(Engine& engine, const std::string& path, float value) {
    // Needed because Slider::Set silently ignores NaN while Drag still returns true, which would
    // look like success. Finite values outside the range are accepted and clamped.
    if (!std::isfinite(value)) return Quote(path) + ": slider value must be a finite number";
    Slider* slider = nullptr;
    if (std::string e = Operate(engine, path, "Slider", slider); !e.empty()) return e;
    return CheckOperable(slider->gameObject(), path, slider->Drag(value));
}

std::string UiQuery::SelectDropdown(Engine& engine, const std::string& path, int index) {
    Dropdown* dropdown = nullptr;
    if (std::string e = Operate(engine, path, "Dropdown", dropdown); !e.empty()) return e;
    int count = static_cast<int>(dropdown->options.size());
    // Checked before Select so that a bad index gets its own message instead of being reported as
    // not interactable.
    if (index < 0 || index >= count)
        return Quote(path) + " has no option " + std::to_string(index) + " (it has " + std::to_string(count) +
               ")";
    return CheckOperable(dropdown->gameObject(), path, dropdown->Select(index));
}

std::string UiQuery::Scroll(Engine& engine, const std::string& path, float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return Quote(path) + ": scroll amounts must be finite numbers";
    ScrollRect* view = nullptr;
    if (std::string e = Operate(engine, path, "ScrollRect", view); !e.empty()) return e;
    // Tested separately so that missing content is not blamed on interactability.
    if (!view->content) return Quote(path) + " has no content to scroll";
    return CheckOperable(view->gameObject(), path, view->ScrollBy({dx, dy}));
}

std::string UiQuery::ReadText(Engine& engine, const std::string& path, std::string& text) {
    std::string error;
    GameObject* o = FindObject(engine, path, error);
    if (!o) return error;
    // An input field takes precedence over a label on the same object, and its text is returned
    // without any markup removal.
    if (auto* field = o->GetComponent<InputField>()) {
        text = field->text();
        return {};
    }
    if (auto* label = o->GetComponent<Text>()) {
        text = label->displayedText();
        return {};
    }
    return Quote(path) + " has no Text or InputField";
}

std::string UiQuery::IsShown(Engine& engine, const std::string& path, bool& shown) {
    std::string error;
    GameObject* o = FindObject(engine, path, error);
    if (!o) return error;
    // shown is written only when the object is found; on an error the caller's value stays as it
    // was.
    shown = o->activeInHierarchy() && CanvasGroup::EffectiveAlpha(*o) > 0;
    if (auto* g = o->GetComponent<Graphic>()) shown = shown && g->enabled();
    return {};
}

}  // namespace gx
