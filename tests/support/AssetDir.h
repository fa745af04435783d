/*
 * Redirects the process-wide asset folder while an object lives; nested objects must end in
 * reverse order, or the wrong folder is restored.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Resources.h"

namespace gx::test {

// Points Resources at a temporary assets folder for one test; restores the real one afterwards.
class AssetDir {
public:
    AssetDir() : previous_(Resources::AssetsDir()) {
        // The process id separates test programs running in parallel, the counter separates
        // objects within one.
        dir_ = std::filesystem::temp_directory_path() /
               ("gx-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
        Resources::SetAssetsDir(dir_);
        Resources::ClearCache();
    }
    ~AssetDir() {
        Resources::SetAssetsDir(previous_);
        Resources::ClearCache();
        std::error_code ec;
        // The error_code overload reports failure without throwing, which would end the program in
        // a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& resource, const std::string& json) {
        auto file = dir_ / (resource + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

}  // namespace gx::test
