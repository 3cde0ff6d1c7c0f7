#pragma once

#include <string>
#include <vector>

namespace platform {

class ContentError;
class ContentLibrary;
class DataAsset;

// The problems found while loading and validating content, one per line: file, JSON path, what is
// wrong. `strondel check` prints them; validators registered with ContentValidators add theirs.
class ContentCheck {
public:
    struct Problem {
        std::string file;
        std::string jsonPath;
        std::string message;
        std::string Text() const;
    };

    explicit ContentCheck(ContentLibrary* library = nullptr) : library_(library) {}

    void Report(std::string file, std::string jsonPath, std::string message);
    void Report(const ContentError& error);
    // A problem in the file of a loaded data asset ("$.fields.pools[3].name").
    void Report(const DataAsset& asset, std::string jsonPath, std::string message);

    const std::vector<Problem>& problems() const { return problems_; }
    bool ok() const { return problems_.empty(); }

    // The content being checked; null when the check has none.
    ContentLibrary* content() const { return library_; }
    void SetContent(ContentLibrary* library) { library_ = library; }

private:
    ContentLibrary* library_ = nullptr;
    std::vector<Problem> problems_;
};

}  // namespace platform
