#include "platform/desktop/DesktopFrontEnd.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <glad/gl.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/desktop/DesktopUrlOpener.h"
#include "platform/desktop/FrameStatsOverlay.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/InputDevices.h"
#include "platform/desktop/MobileControlsOverlay.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/desktop/UiPresenter.h"
#include "platform/desktop/UiTextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/ui/SpriteAtlas.h"

namespace gx {
namespace {

constexpr const char* kWindowTitle = "Police Patrol GX";

// The engine's Render stage on the desktop; the front end points it at its renderer while open.
class DesktopRenderStage : public EngineSystem {
public:
    explicit DesktopRenderStage(Engine&) {}
    int Priority() const override { return 1000; }  // after every other system's frame work
    void Render() override {
        // Empty while no window is open, so the engine can run its Render stage without one.
        if (draw) draw();
    }
    std::function<void()> draw;
};

// Fonts for the UI: a scalable system font when there is one, else ImGui's own. Baked large, drawn
// at any size.
ImFont* LoadFont(ImGuiIO& io, std::initializer_list<const char*> paths) {
    // The first path that both exists and loads wins; a file that fails to load moves the search
    // on to the next.
    for (const char* path : paths)
        if (std::filesystem::exists(path))
            if (ImFont* font = io.Fonts->AddFontFromFileTTF(path, 40.f)) return font;
    return nullptr;
}

constexpr const char* kIconFontPath = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

// The icon font, baked with only the glyphs the sprite atlas names (`ranges` must outlive the
// atlas build). Null, with one log line, when the font is not installed: icons then draw as today.
ImFont* LoadIconFont(ImGuiIO& io, const SpriteAtlas& atlas, std::vector<ImWchar>& ranges) {
    ranges.clear();
    for (const auto& [name, codepoint] : atlas.glyphs())
        if (codepoint > 0 && codepoint <= 0xffff) {
            // ImGui reads ranges as pairs of first and last character, so one glyph is pushed
            // twice: 0xf013 becomes the range 0xf013 to 0xf013.
            ranges.push_back(static_cast<ImWchar>(codepoint));
            ranges.push_back(static_cast<ImWchar>(codepoint));
        }
    if (ranges.empty()) return nullptr;
    // A zero ends the list for ImGui, which is also why codepoint 0 is skipped above.
    ranges.push_back(0);
    if (!std::filesystem::exists(kIconFontPath)) {
        Log::Warning("no icon font at ", kIconFontPath,
                     " (package fonts-font-awesome): icons draw as shapes");
        return nullptr;
    }
    ImFontConfig config;
    config.GlyphMinAdvanceX = 0;
    return io.Fonts->AddFontFromFileTTF(kIconFontPath, 96.f, &config, ranges.data());
}

}  // namespace

struct DesktopFrontEnd::State {
    explicit State(Engine& engine) : mobile(engine) {}
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlVideo = false;
    bool audioInstalled = false;
    bool imgui = false;
    bool quit = false;
    GlRenderer renderer;
    InputDevices devices;
    FrameStatsOverlay frameStats;
    std::unique_ptr<UiPresenter> presenter;
    std::unique_ptr<UiTextureCache> textures;
    std::vector<ImWchar> iconRanges;
    MobileControlsOverlay mobile;
    Uint64 lastPump = 0;
    std::chrono::steady_clock::time_point lastPresent{};
    int width = 0, height = 0;

    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);  // the UI and the mouse work in window units
        if (presenter) presenter->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        mobile.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }

    // The on-screen driving controls see input first, then the UI; what they use (a press on a
    // pedal or a button, typing) does not reach the game's keys and mouse. Releases, motion and sticks
    // always reach the devices, so nothing stays held.
    void Route(const SDL_Event& event) {
        bool used = mobile.HandleEvent(event);
        // The UI is not offered an event that the driving controls have used, so one press cannot
        // work both a pedal and a button beneath it.
        if (!used && presenter) used = presenter->HandleEvent(event);
        bool onlyIfFree = event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                          event.type == SDL_CONTROLLERBUTTONDOWN;
        if (!(used && onlyIfFree)) devices.HandleEvent(event);
    }

    void ToggleFullscreen() {
        // The constant has more than one bit and includes the plain fullscreen bit, so either kind
        // of fullscreen counts as on.
        bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning("fullscreen switch failed: ", SDL_GetError());
    }
};

DesktopFrontEnd::DesktopFrontEnd(Engine& engine) : engine_(engine) {}

DesktopFrontEnd::~DesktopFrontEnd() { Close(); }

bool DesktopFrontEnd::Open(const DesktopOptions& options, std::string& error) {
    if (state_) return error = "the window is already open", false;
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384)
        return error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                       " is out of range",
               false;
    state_ = std::make_unique<State>(engine_);
    State& s = *state_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        Close();
        return false;
    }
    s.sdlVideo = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn off screen; the window only receives finished pictures.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    s.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    if (!s.window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        error = "cannot load the OpenGL functions";
        Close();
        return false;
    }
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Info("vsync is not available: ", SDL_GetError());
    Log::Info("OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), " (video driver ",
              SDL_GetCurrentVideoDriver(), ")");
    if (!s.renderer.Init(error)) {
        Close();
        return false;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI is saved between runs
    io.LogFilename = nullptr;
    ImFont* regular = LoadFont(io, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"});
    if (!regular) regular = io.Fonts->AddFontDefault();
    ImFont* bold = LoadFont(io, {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"});
    s.presenter = std::make_unique<UiPresenter>(engine_);
    s.presenter->SetFonts(regular, bold);
    s.presenter->SetIconFont(LoadIconFont(io, engine_.platform().sprites(), s.iconRanges));
    s.textures = std::make_unique<UiTextureCache>(engine_.platform().sprites());
    s.presenter->SetTextureSource([&s](const std::string& sprite) { return s.textures->Texture(sprite); });
    SDL_StopTextInput();  // only while a text field has the keyboard
    if (!ImGui_ImplSDL2_InitForOpenGL(s.window, s.context) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot start the UI renderer";
        Close();
        return false;
    }
    s.imgui = true;

    s.UpdateSize();
    engine_.System<DesktopRenderStage>().draw = [this] {
        State& st = *state_;
        SDL_GL_GetDrawableSize(st.window, &st.width, &st.height);
        st.renderer.RenderScene(engine_, st.width, st.height);
    };
    engine_.platform().SetUrlOpener(std::make_unique<DesktopUrlOpener>());
    OpenAudio();
    s.lastPresent = std::chrono::steady_clock::now();
    return true;
}

// Without a sound card the game plays on silently: a log line, never a failure.
void DesktopFrontEnd::OpenAudio() {
    std::string audioError;
    auto device = SdlAudioDevice::Open(audioError);
    if (!device) {
        Log::Info("no sound device (", audioError, "): playing silently");
        return;
    }
    AudioMixer& mixer = engine_.platform().audio();
    mixer.SetDevice(std::move(device));
    // Tells Close that the mixer holds a device of this window and must give it up.
    state_->audioInstalled = true;
    Log::Info("sound: ", mixer.deviceName(), " at ", mixer.sampleRate(), " Hz");
}

bool DesktopFrontEnd::PumpEvents() {
    if (!state_ || !state_->window) return false;
    State& s = *state_;
    s.UpdateSize();  // canvases made since the last frame get the window's size before any click
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui's backend sees every event, whatever Route later decides about it.
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
            case SDL_QUIT:
                s.quit = true;
                break;
            case SDL_WINDOWEVENT:
                // The key releases go to another window once focus is lost, so held keys would
                // otherwise stay down.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.devices.ReleaseAll();
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.UpdateSize();
                break;
            case SDL_KEYDOWN:
                // Repeats are ignored, or holding the key would keep switching back and forth.
                if (!event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_F11) s.ToggleFullscreen();
                if (!event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                    (event.key.keysym.mod & KMOD_ALT))
                    s.ToggleFullscreen();
                if (!event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_F3)
                    s.frameStats.visible = !s.frameStats.visible;
                break;
            default:
                break;
        }
        // The shortcut keys above are passed on too, so the UI and the game can still see them.
        s.Route(event);
    }
    Input& input = engine_.platform().input();
    // Applied once after the queue is empty, so the engine gets the combined result of all this
    // frame's events.
    s.devices.Apply(input, s.presenter && s.presenter->keyboardCaptured());
    Uint64 now = SDL_GetTicks64();
    // Runs after the devices have written their input. The first pump passes 0 seconds; later ones
    // convert milliseconds, so 16 becomes 0.016.
    s.mobile.Update(input, s.lastPump ? static_cast<float>(now - s.lastPump) / 1000.f : 0.f);
    s.lastPump = now;
    // A quit request does not cut the pump short: the remaining events are still handled, and
    // false is returned at the end.
    return !s.quit;
}

void DesktopFrontEnd::Present() {
    if (!state_ || !state_->window) return;
    State& s = *state_;
    auto now = std::chrono::steady_clock::now();
    // Measures from one Present to the next, so it covers the whole frame and not just the
    // drawing.
    s.frameStats.RecordFrame(std::chrono::duration<double>(now - s.lastPresent).count());
    s.lastPresent = now;

    s.renderer.BeginFramePicture();
    // Both backends have to prepare their part before ImGui::NewFrame starts the frame.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    s.UpdateSize();
    s.presenter->Draw();
    // The background list lies beneath all ImGui windows, whatever the order of the calls here.
    s.mobile.Draw(*ImGui::GetBackgroundDrawList());
    s.frameStats.Draw(s.renderer.stats());
    // Closes the frame and builds the draw data that the next line sends to OpenGL.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    s.renderer.PresentFramePicture();
    SDL_GL_SwapWindow(s.window);
}

const RenderStats* DesktopFrontEnd::renderStats() const { return state_ ? &state_->renderer.stats() : nullptr; }

bool DesktopFrontEnd::SaveScreenshot(const std::string& pngPath, std::string& error) {
    if (!state_ || !state_->window) return error = "no window is open", false;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    // Fails when there is no picture to read, in which case no file is written.
    if (!state_->renderer.ReadFramePicture(pixels, width, height))
        return error = "no frame to save yet", false;
    return PngFile::Write(pngPath, pixels, width, height, error);
}

// Takes things down roughly in reverse of Open and copes with a partly opened window. A second
// call returns at once, so the destructor can follow an explicit Close.
void DesktopFrontEnd::Close() {
    if (!state_) return;
    State& s = *state_;
    // First of all, because the hook uses the State being torn down. The stage may not exist yet
    // if Open failed early.
    if (auto* stage = engine_.FindSystem<DesktopRenderStage>()) stage->draw = nullptr;
    // The mixer outlives the window: hand it back a silent device before SDL goes.
    if (s.audioInstalled) engine_.platform().audio().SetDevice(nullptr);
    s.presenter.reset();
    // Textures can only be deleted while their OpenGL context still exists.
    if (s.textures && s.context) s.textures->Clear();
    s.textures.reset();
    if (s.imgui) {
        // The backends keep their data in the ImGui context, so they shut down before it is
        // destroyed.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (s.context) {
        // The renderer's OpenGL objects need the context as well, so it goes just before the
        // context does.
        s.renderer.Shutdown();
        SDL_GL_DeleteContext(s.context);
    }
    if (s.window) SDL_DestroyWindow(s.window);
    // Names the same subsystems as Open, because SDL counts each start and expects a matching
    // quit.
    if (s.sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    state_.reset();
}

}  // namespace gx
