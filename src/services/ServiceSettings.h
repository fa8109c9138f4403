#pragma once
// Where the services talk to: the analytics collector and the remote configuration, both off by
// default (the game ships with no address and no secret). Read from "services.json" in the data
// folder, {"collector": "http://host:port/events", "remote_config": "http://host/config.json"},
// and overridden by the command line (--collector URL, --remote-config URL). Only http and https
// URLs with a host are accepted, and no user name or password in them (secrets do not go in a
// settings file or a command line, where they show); a bad file or field is logged naming it and left out,
// and the game plays on.
#include <filesystem>
#include <string>
#include <string_view>

struct ServiceSettings {
    static constexpr std::string_view kFileName = "services.json";

    std::string collectorUrl;
    std::string remoteConfigUrl;

    // The settings file in `folder`; a missing file is no settings.
    static ServiceSettings Load(const std::filesystem::path& folder);
    // Why `url` may not be used as `field`; empty when it may.
    static std::string Check(std::string_view field, std::string_view url);
};
