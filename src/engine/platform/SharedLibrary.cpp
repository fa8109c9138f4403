#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(std::string file) : file_(std::move(file)) {}

bool SharedLibrary::Open() {
    if (!tried_) {
        tried_ = true;
        handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = file_ + " cannot be loaded: " + (why ? why : "unknown error");
        }
    }
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) {
    if (!Open()) return nullptr;
    void* symbol = dlsym(handle_, name);
    if (!symbol) error_ = file_ + " has no " + name;
    return symbol;
}

}  // namespace engine
