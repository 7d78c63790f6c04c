// The dBASE III table file layout: header, field descriptors, records, end byte. The
// constants name the offsets the table reader and writer use; all numbers are
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reelix::dbf {

// Header (32 bytes), then one 32-byte descriptor per field, then 0x0D (and, from this
// program, 0x00), then the records from the header length on, then 0x1A.
//
//   header                               field descriptor
//   offset  size  content                offset  size  content
//   ------  ----  -------------------    ------  ----  --------------------------------
//      0      1   version (3)               0     11   name, zero-filled
//      1      3   last update: year-1900,  11      1   type letter ('C')
//                 month, day               12      4   0 (others: offset in the record)
//      4      4   record count             16      1   width
//      8      2   header length            17      1   decimals
//     10      2   record length            18     14   0
//     12      2   0
//     14      1   pending: an append of many records is written past the
//                 count and not yet counted (dBASE IV's incomplete
//                 transaction flag); 0 otherwise
//     15     14   0
//     29      1   language driver: the
//                 code page of the text
//     30      2   0
//
//   record: one deletion-flag byte (' ' live, '*' marked), then the fields in order.
inline constexpr std::size_t header_size = 32;
inline constexpr std::size_t descriptor_size = 32;

inline constexpr std::size_t at_version = 0;
inline constexpr std::size_t at_year = 1;
inline constexpr std::size_t at_month = 2;
inline constexpr std::size_t at_day = 3;
inline constexpr std::size_t at_count = 4;
inline constexpr std::size_t at_header_length = 8;
inline constexpr std::size_t at_record_length = 10;
inline constexpr std::size_t at_pending = 14;
inline constexpr std::size_t at_language_driver = 29;

inline constexpr std::size_t at_name = 0;
inline constexpr std::size_t name_size = 11;
inline constexpr std::size_t at_type = 11;
inline constexpr std::size_t at_width = 16;
inline constexpr std::size_t at_decimals = 17;

inline constexpr std::uint8_t version_plain = 0x03;
inline constexpr std::uint8_t version_family_mask = 0x07;  // low bits 3: dBASE III family
inline constexpr std::uint8_t version_memo_bit = 0x80;
inline constexpr char header_end = 0x0D;
inline constexpr char file_end = 0x1A;
// The dBASE mark for the US MS-DOS code page 437, the code page the program's text is
// in; 0 says nothing, and readers then guess.
inline constexpr std::uint8_t language_cp437 = 0x01;
inline constexpr char live_mark = ' ';
inline constexpr char deleted_mark = '*';

inline constexpr std::size_t max_name_length = 10;
inline constexpr std::size_t max_header_length = 0xFFFF;
inline constexpr std::size_t max_record_length = 0xFFFF;

}  // namespace reelix::dbf
