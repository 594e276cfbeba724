#pragma once
// The countries a player of the overlay can pick, as two-letter codes
// indexed from 1 (1 "US" ... 83 "VE"): the profile's country list, the
// "flag" sprite's frames and the strings of the country names follow it.
// Header only, so the sample generator draws its flags from the same list.

namespace orvix {

constexpr int kCountryCount = 83;

// Entry i - 1 is country i.
inline constexpr const char* kCountryCodes[kCountryCount] = {
    "US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO", "HR", "CZ", "DK", "DO",
    "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID", "IE", "IT",
    "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX",
    "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU", "AS",
    "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE",
};

} // namespace orvix
