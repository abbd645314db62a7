// Command-line options of the training tools: "--name value" pairs and bare "--flag"s.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace train {

// Looks options up on demand in the raw argument list; a malformed number is remembered, so ok()
// says something only after the numeric options have been read.
class Options {
  public:
    Options(int argc, char** argv) : args_(argv + 1, argv + argc) {}

    std::string text(const std::string& name, const std::string& fallback = "") const {
        // Stops one short of the end, as a name in last place has no value; the first match wins.
        for (std::size_t i = 0; i + 1 < args_.size(); ++i) {
            if (args_[i] == name) return args_[i + 1];
        }
        return fallback;
    }
    std::vector<std::string> all(const std::string& name) const {
        std::vector<std::string> values;
        for (std::size_t i = 0; i + 1 < args_.size(); ++i) {
            if (args_[i] == name) values.push_back(args_[i + 1]);
        }
        return values;
    }
    // An absent or empty value gives the fallback. Trailing characters mark the options bad: "12x"
    // returns 12 and turns ok() false.
    int number(const std::string& name, int fallback) const {
        const std::string v = text(name);
        if (v.empty()) return fallback;
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (*end != '\0') bad_ = true;
        return static_cast<int>(n);
    }
    double real(const std::string& name, double fallback) const {
        const std::string v = text(name);
        if (v.empty()) return fallback;
        char* end = nullptr;
        const double x = std::strtod(v.c_str(), &end);
        if (*end != '\0') bad_ = true;
        return x;
    }
    bool flag(const std::string& name) const {
        for (const std::string& a : args_) {
            if (a == name) return true;
        }
        return false;
    }
    bool ok() const { return !bad_; }

  private:
    std::vector<std::string> args_;
    // Mutable because the const number() and real() set it.
    mutable bool bad_ = false;
};

}  // namespace train
