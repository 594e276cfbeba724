#pragma once
// The engine's XML writer: UTF-8 text, one element to a line, indented by
// tabs to its depth.

#include "core/string.h"
#include "io/IWriteFile.h"
#include "io/IXMLWriter.h"

namespace engine {
namespace io {

class CXMLWriter : public IXMLWriter
{
public:
    // Grabs the file while the writer lives.
    explicit CXMLWriter(IWriteFile* file);
    ~CXMLWriter() override;

    void writeXMLHeader() override;
    void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attribute1Name = nullptr,
                      const wchar_t* attribute1Value = nullptr, const wchar_t* attribute2Name = nullptr,
                      const wchar_t* attribute2Value = nullptr) override;
    void writeClosingTag(const wchar_t* name) override;
    void writeText(const wchar_t* text) override;
    void writeComment(const wchar_t* comment) override;
    void writeLineBreak() override;

private:
    void writeIndentation();
    void writeAttribute(const wchar_t* name, const wchar_t* value);
    void writeEscaped(const wchar_t* text);
    void writeRaw(const wchar_t* text);
    void writeRaw(const c8* text);
    void flush();

    IWriteFile* m_file;
    // Collected between writes to the file, so small pieces cost no call each.
    core::stringc m_pending;
    u32 m_depth = 0;
    bool m_lineStart = true;
};

// Null for a null file; the writer grabs the file.
IXMLWriter* createXMLWriter(IWriteFile* file);

} // namespace io
} // namespace engine
