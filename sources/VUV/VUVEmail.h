#pragma once
// The review form's e-mail address check: a local part of atoms or quoted
// strings, an at sign, and a domain of printable non-special bytes holding at
// least one dot.

namespace vuv {

bool spc_email_isvalid(const char* address);

} // namespace vuv
