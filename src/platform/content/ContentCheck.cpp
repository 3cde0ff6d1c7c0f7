/*
 * Collects content problems as file, JSON path and message. The overloads for errors and data
 * assets reduce their input to those three strings and pass them to the first Report, which adds
 * to the list.
 */
#include "platform/content/ContentCheck.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataAsset.h"

namespace platform {

std::string ContentCheck::Problem::Text() const { return ContentError::Format(file, jsonPath, message); }

void ContentCheck::Report(std::string file, std::string jsonPath, std::string message) {
    problems_.push_back(Problem{std::move(file), std::move(jsonPath), std::move(message)});
}

void ContentCheck::Report(const ContentError& error) { Report(error.file(), error.jsonPath(), error.message()); }

void ContentCheck::Report(const DataAsset& asset, std::string jsonPath, std::string message) {
    // An asset without a known file is reported under its own name.
    std::string file = library_ ? library_->FileOf(asset) : std::string();
    if (file.empty()) file = asset.GetName();
    Report(std::move(file), std::move(jsonPath), std::move(message));
}

}  // namespace platform
