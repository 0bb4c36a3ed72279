'use strict';
// The binary record layouts of the three tables.

const COUNTRY_RECORD = 44;
const PLACE_RECORD = 56;
const COORD_RECORD = 16;
const NAME_FIELD = 40;
const CODE_FIELD = 12;

// ASCII text, zero-terminated and zero-padded to width bytes.
function putText(buffer, offset, width, text) {
  if (!/^[\x20-\x7e]*$/.test(text) || text.length >= width) {
    throw new Error(`"${text}" does not fit a ${width}-byte field`);
  }
  buffer.write(text, offset, 'ascii');
}

function countryTable(countries) {
  const buffer = Buffer.alloc(countries.length * COUNTRY_RECORD);
  countries.forEach((country, index) => {
    const at = index * COUNTRY_RECORD;
    putText(buffer, at, NAME_FIELD, country.name);
    buffer.writeInt32LE(index, at + NAME_FIELD);
  });
  return buffer;
}

// places: { name, code, countryIndex } in table order.
function placeTable(places) {
  const buffer = Buffer.alloc(places.length * PLACE_RECORD);
  places.forEach((place, index) => {
    const at = index * PLACE_RECORD;
    putText(buffer, at, NAME_FIELD, place.name);
    putText(buffer, at + NAME_FIELD, CODE_FIELD, place.code);
    buffer.writeInt32LE(place.countryIndex, at + NAME_FIELD + CODE_FIELD);
  });
  return buffer;
}

// Latitude then longitude in degrees, little-endian IEEE 754 doubles, row for row.
function coordTable(places) {
  const buffer = Buffer.alloc(places.length * COORD_RECORD);
  places.forEach((place, index) => {
    buffer.writeDoubleLE(place.lat, index * COORD_RECORD);
    buffer.writeDoubleLE(place.lon, index * COORD_RECORD + 8);
  });
  return buffer;
}

module.exports = { countryTable, placeTable, coordTable };
