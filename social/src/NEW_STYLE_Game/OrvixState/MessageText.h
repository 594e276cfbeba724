#pragma once
// The messages screen's readings of a message's texts: the first web link
// of a body, and a header's creation time as the row's date in the
// overlay's language.

namespace orvix {

// The bytes start .. end - 1 of the text's first "http://" (capitals match
// too) up to the first carriage return, line feed, tab or blank after it,
// or the end of the text. start = end = -1 when there is none; an "http://"
// that ends the text is none.
void checkHttpLink(const char* text, int& start, int& end);

// The time "year-month-day hour:minute:second" (blanks skipped; '-', ':',
// ' ' and '/' separate; up to six numbers, each read as an int16, missing
// ones 0) as the date of a language slot, each number below 10 led by a 0:
// 0 and 1 "MM/DD/YYYY hh:mm:ss", 2 "DD.MM.YYYY hh:mm:ss", 3 to 5
// "DD/MM/YYYY hh:mm:ss". A language of -1 is the overlay's slot. Writes at
// most size bytes, terminated; nothing for a null or empty text, a null
// out, a size below 1 or another language.
void GetDateTimeStrByLang(const char* text, char* out, int size, int language);

} // namespace orvix
