/*
 * Runs the strondel binary through the shell and returns its exit code and output as text, with
 * helpers to read a whole file and split text into lines.
 */
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// What a run of the built strondel binary gave.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A final newline adds no empty entry: "a\n\nb\n" gives "a", "", "b".
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the built strondel binary with `arguments`, capturing both streams in files under `scratch`.
inline Outcome Strondel(const std::string& arguments, const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "stdout.txt";
    const std::filesystem::path err = scratch / "stderr.txt";
    // The shell splits `arguments`, so one string can carry several; stdin is /dev/null so a read
    // meets end of file instead of waiting.
    const std::string command =
        std::string(STRONDEL_BINARY) + " " + arguments + " >" + out.string() + " 2>" + err.string() + " </dev/null";
    const int status = std::system(command.c_str());
    Outcome outcome;
    // std::system returns an encoded wait status; -1 means the shell did not exit normally.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
}

}  // namespace testsupport
