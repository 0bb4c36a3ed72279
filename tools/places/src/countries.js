'use strict';
// The country table: 221 countries and territories in case-insensitive name order.
const lookup = require('country-code-lookup');
const { asciiFold, compareNames } = require('./asciiFold');

// The table has room for exactly 221 rows. These have no town of note in the sources (remote
// islands, bases, tiny dependencies) or came into being after the directory's layout was fixed.
const LEFT_OUT = new Set([
  'BL', 'BQ', 'CC', 'CW', 'CX', 'EH', 'FK', 'GG', 'GS', 'IM', 'IO', 'JE', 'MF', 'MS', 'NF',
  'NU', 'PM', 'PN', 'SH', 'SJ', 'SS', 'SX', 'TF', 'TK', 'XK', 'YT',
]);

// Names as the directory shows them where they differ from the lookup package's.
const NAMES = new Map(Object.entries({
  BS: 'Bahamas',
  CD: 'Congo, Democratic Republic of the',
  CG: 'Congo',
  CZ: 'Czech Republic',
  FM: 'Micronesia, Federated States of',
  GM: 'Gambia',
  MK: 'Macedonia, Former Yugoslav Republic of',
  MM: 'Myanmar',
  TR: 'Turkey',
  US: 'USA',
  VA: 'Vatican City',
  WS: 'Samoa',
}));

// FIPS 10-4 codes the lookup package lacks.
const FIPS = new Map(Object.entries({ FM: 'FM' }));

const NAME_FIELD = 40;

// isoCodes: the ISO 3166-1 codes the place sources know. Returns the rows in table order as
// { iso, fips, name }.
function buildCountries(isoCodes) {
  const rows = [];
  for (const iso of [...isoCodes].sort()) {
    if (LEFT_OUT.has(iso)) continue;
    const entry = lookup.byIso(iso);
    if (!entry) throw new Error(`no country known for ISO code ${iso}`);
    const name = NAMES.get(iso) ?? asciiFold(entry.country);
    const fips = FIPS.get(iso) ?? entry.fips;
    if (!/^[A-Z]{2}$/.test(fips)) throw new Error(`no FIPS code for ${iso} (${name})`);
    if (!/^[A-Za-z][A-Za-z '(),.-]*$/.test(name) || name.length >= NAME_FIELD) {
      throw new Error(`country name unfit for the table: ${name}`);
    }
    rows.push({ iso, fips, name });
  }
  rows.sort((a, b) => compareNames(a.name, b.name));
  const seenFips = new Set();
  for (const row of rows) {
    if (seenFips.has(row.fips)) throw new Error(`FIPS code ${row.fips} used twice`);
    seenFips.add(row.fips);
  }
  return rows;
}

module.exports = { buildCountries };
