// Feeds arbitrary bytes to the social overlay's readers of its own Documents
// files as "profile.sav" (the remembered login, into buffers of several
// sizes) and "trophy.sav" (the bound account, then the flags of that account
// and of nobody, then a bind that rewrites the file): none may read or write
// out of bounds.
#include "FuzzScratch.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void readProfile()
{
    for (int size : { 1, 8, 17, 64 }) {
        std::vector<char> user(size), password(size);
        int stamp = 0;
        orvix::ReadUserInfo(user.data(), size, password.data(), size, &stamp);
    }
}

void readTrophies()
{
    const int account = orvix::ReadTrophyAccount();
    for (int bound : { account, orvix::TROPHY_NO_ACCOUNT })
        delete[] orvix::LoadTrophyData(bound);
    // Another account, whatever number the file holds (it may be the largest).
    orvix::BindTrophyAccount(account ^ 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FileSystemIPhone::setDocumentsPath(FuzzScratchFolder().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both files are read up to their own sizes; more says nothing new.
    if (size > 4096)
        return 0;
    WriteFuzzFile(orvix::kProfileFileName, data, size);
    WriteFuzzFile(orvix::kTrophyFileName, data, size);
    readProfile();
    readTrophies();
    return 0;
}
