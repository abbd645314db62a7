// Every host method the app can call, by class path, name and signature: what a host has to
// offer, and what a test host records.
#pragma once

#include <string>
#include <vector>

struct HostMethodName {
    std::string classPath, name, signature;
};

class HostCatalog {
  public:
    static const std::vector<HostMethodName>& all();
};
