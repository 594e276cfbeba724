#pragma once
// Runs of the generator and of the program for the sample pack's tests, and
// the load errors of a program's output.

#include <string>
#include <vector>

namespace sample {

struct Run
{
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string output; // standard output and error
};

// Runs a shell command, stopped after five minutes.
Run RunCommand(const std::string& command);
// packgen writing `bundle`/_packMac; `prefix` runs in the same shell first.
Run RunPackgen(const std::string& bundle, const std::string& prefix = "");

// The files the program asks for whose readers are not built yet, so that the
// sample pack does not hold them (docs/sample-data.md lists them too), and
// what the start-up reports while no player service runs on this machine.
extern const std::vector<std::string> kNotYetRead;

// The lines of `output` that report a file missing or failing to load,
// leaving out those about the files of kNotYetRead.
std::vector<std::string> LoadErrors(const std::string& output);

} // namespace sample
