#pragma once
// A shared library opened when a run first needs it rather than when the program starts: web
// requests (libcurl), the audio device (SDL_mixer) and PNG files (SDL_image) pull in dozens of
// further libraries that a headless run or a test seldom uses, and loading them all was most of
// the program's start-up. Functions are found by name, typed by the library's own declarations:
//
//     static SharedLibrary curl("libcurl.so.4");
//     decltype(&curl_easy_init) easyInit = nullptr;
//     if (curl.Find("curl_easy_init", easyInit)) ...
//
// A library is opened once and stays loaded for the rest of the process.
#include <string>

namespace engine {

class SharedLibrary {
public:
    explicit SharedLibrary(std::string file);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library on the first call; false, with error() saying why, when it cannot be.
    bool Open();
    // The function of that name, false (noted in error()) when the library lacks it or cannot open.
    template <class Function>
    bool Find(const char* name, Function*& function) {
        function = reinterpret_cast<Function*>(Symbol(name));
        return function != nullptr;
    }
    const std::string& error() const { return error_; }

private:
    void* Symbol(const char* name);

    std::string file_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

}  // namespace engine
