#pragma once
// The header of every settings record: a 16-byte zero-padded version text
// and the record's size (32-bit, little-endian), and the file operations the
// records share. Records are stored as fixed-size byte images in the
// Documents folder, written field by field in little-endian order.

#include <cstddef>
#include <cstdint>
#include <string>

// How much of a stored record may be taken over (CheckStorageData).
enum StorageDataCheckError
{
    STORAGE_DATA_OK = 0, // same version and size: all of it
    STORAGE_DATA_SIZE_DIFFERS = 1, // same version: the bytes both sizes hold
    STORAGE_DATA_VERSION_DIFFERS = 2, // an earlier part of the version differs: likewise
    STORAGE_DATA_INCOMPATIBLE = 3, // nothing
};

struct StorageData
{
    static constexpr int VERSION_LENGTH = 16;
    static constexpr int HEADER_SIZE = VERSION_LENGTH + 4;
    static constexpr char STORAGE_DATA_VERSION[] = "0.0.1";

    char m_version[VERSION_LENGTH] = {};
    int32_t m_size = 0;

    void SetHeader(const char* version, int32_t size);
    void WriteHeader(uint8_t* image) const;
    void ReadHeader(const uint8_t* image);

    // Compares a stored header with the current version and size.
    static StorageDataCheckError Check(const StorageData& stored, const char* version, int32_t size);
    // Why a record read as read bytes of a file is not one whole record of
    // the version and size ("it holds 37 of its 500 bytes", or the version
    // and size its header gives); empty when it is.
    static std::string Refusal(const StorageData& stored, long read, const char* version, int32_t size);

    // Replaces the Documents file atomically (see PlatformFile::writeAtomically);
    // a failure is logged with the file and the reason.
    static bool WriteFile(const char* name, const uint8_t* image, size_t size);
    // Reads up to size bytes of the Documents file over image; the count
    // read, or -1 when the file cannot be opened.
    static long ReadFile(const char* name, uint8_t* image, size_t size);

    static void PutInt32(uint8_t* at, int32_t value);
    static int32_t GetInt32(const uint8_t* at);
};

// The record's file operations, over its byte image (Record::IMAGE_SIZE,
// ToImage, FromImage, VERSION).
template <class Record>
bool WriteClassToFile(const Record* record, const char* name)
{
    uint8_t image[Record::IMAGE_SIZE];
    record->ToImage(image);
    return StorageData::WriteFile(name, image, sizeof image);
}

// Reads the file over the record (a shorter file leaves the rest as it was);
// the bytes read, or -1 when the file cannot be opened.
template <class Record>
long ReadClassFromFile(Record* record, const char* name)
{
    uint8_t image[Record::IMAGE_SIZE];
    record->ToImage(image);
    const long read = StorageData::ReadFile(name, image, sizeof image);
    record->FromImage(image);
    return read;
}

template <class Record>
StorageDataCheckError CheckStorageData(const Record* record)
{
    return StorageData::Check(record->m_header, Record::VERSION, Record::IMAGE_SIZE);
}
