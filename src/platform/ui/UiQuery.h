#pragma once

#include <string>

#include "platform/engine/GameObject.h"

namespace gx {

class Engine;

// Finds widgets by object path ("Canvas/MainMenu/PlayButton") and operates them the way a player
// does. The headless script runner and the desktop presenter both come through here, so a script and
// a player take the same path. Every operation returns an empty string on success, else a message
// that names the path and what stood in the way (missing, inactive, not interactable...).
class UiQuery {
public:
    // The object at `path`, inactive ones included; null with `error` set when there is none.
    static GameObject* FindObject(Engine& engine, const std::string& path, std::string& error);

    // The component T on the active object at `path`; null with `error` set otherwise.
    template <class T>
    static T* Find(Engine& engine, const std::string& path, std::string& error, const char* typeName);

    static std::string Press(Engine& engine, const std::string& path);
    // Clicks into the input field, replaces its text by typing `text`, and ends the edit.
    static std::string Type(Engine& engine, const std::string& path, const std::string& text);
    static std::string Submit(Engine& engine, const std::string& path);
    static std::string SetToggle(Engine& engine, const std::string& path, bool on);
    static std::string SetSlider(Engine& engine, const std::string& path, float value);
    static std::string SelectDropdown(Engine& engine, const std::string& path, int index);
    static std::string Scroll(Engine& engine, const std::string& path, float dx, float dy);

    // What a label or input field at `path` shows, markup removed.
    static std::string ReadText(Engine& engine, const std::string& path, std::string& text);
    // Whether the object at `path` is drawn: active in the hierarchy, its graphic (if any) enabled,
    // and not faded out by a CanvasGroup.
    static std::string IsShown(Engine& engine, const std::string& path, bool& shown);

private:
    static std::string CheckActive(const GameObject& o, const std::string& path);
    static std::string CheckOperable(const GameObject& o, const std::string& path, bool interactable);
};

template <class T>
T* UiQuery::Find(Engine& engine, const std::string& path, std::string& error, const char* typeName) {
    GameObject* o = FindObject(engine, path, error);
    if (!o) return nullptr;
    error = CheckActive(*o, path);
    if (!error.empty()) return nullptr;
    T* found = o->GetComponent<T>();
    if (!found) error = "\"" + path + "\" has no " + typeName;
    return found;
}

}  // namespace gx
