'use strict';
// Refuses to write tables that break what the program and stored settings rely on.
const { compareNames } = require('./asciiFold');
const { TOTAL_PLACES, SINGLE_PLACE_COUNTRIES } = require('./allocate');

const EXPECTED_COUNTRIES = 221;
const EXPECTED_RUNS = { Germany: 6378, Brazil: 3538, USA: 2414, Mexico: 2321, 'United Kingdom': 1989, Zambia: 0 };
const FOUR_LETTER_CODES = 21510;
const XX_CODES = 17793;

function fail(message) {
  throw new Error(`table check failed: ${message}`);
}

function checkTables(countries, places) {
  if (countries.length !== EXPECTED_COUNTRIES) fail(`${countries.length} countries`);
  if (places.length !== TOTAL_PLACES) fail(`${places.length} places`);
  for (let i = 1; i < countries.length; i++) {
    if (compareNames(countries[i - 1].name, countries[i].name) >= 0) fail(`country order at ${i}`);
  }
  const runs = new Map();
  for (let i = 0; i < places.length; i++) {
    const place = places[i];
    runs.set(place.countryIndex, (runs.get(place.countryIndex) ?? 0) + 1);
    if (i === 0) continue;
    const previous = places[i - 1];
    if (previous.countryIndex > place.countryIndex) fail(`country grouping at row ${i}`);
    if (previous.countryIndex === place.countryIndex && compareNames(previous.name, place.name) >= 0) {
      fail(`name order at row ${i} (${previous.name}, ${place.name})`);
    }
  }
  countries.forEach((country, index) => {
    const expected = EXPECTED_RUNS[country.name];
    if (expected !== undefined && (runs.get(index) ?? 0) !== expected) fail(`${country.name} count`);
  });
  const singles = [...runs.values()].filter((n) => n === 1).length;
  if (singles !== SINGLE_PLACE_COUNTRIES) fail(`${singles} countries with one place`);

  const usa = countries.findIndex((c) => c.name === 'USA');
  const codeOwners = new Map();
  let fourLetter = 0;
  let xx = 0;
  for (const place of places) {
    if (/^\d{5}$/.test(place.code)) {
      if (place.countryIndex !== usa) fail(`ZIP code outside the USA: ${place.name}`);
    } else if (/^[A-Z]{4}\d{4}$/.test(place.code)) {
      fourLetter++;
      if (place.code.slice(2, 4) === 'XX') xx++;
    } else {
      fail(`bad code ${place.code}`);
    }
    if (!codeOwners.has(place.code)) codeOwners.set(place.code, []);
    codeOwners.get(place.code).push(place);
  }
  if (fourLetter !== FOUR_LETTER_CODES || xx !== XX_CODES) fail(`${fourLetter} letter codes, ${xx} XX`);
  let shared = 0;
  for (const [code, owners] of codeOwners) {
    if (owners.length === 1) continue;
    if (!/^\d{5}$/.test(code) || owners.length > 3) fail(`code ${code} shared by ${owners.length}`);
    shared++;
  }
  if (shared !== 347) fail(`${shared} shared ZIP codes`);
  const longest = Math.max(...places.map((p) => p.name.length));
  if (longest > 36) fail(`place name of ${longest} characters`);

  const row = (name, code) => places.findIndex((p) => p.name === name && p.code === code);
  const first = places[0];
  const last = places[places.length - 1];
  if (first.name !== 'Bost/Laskar' || first.code !== 'AFXX0005' || first.countryIndex !== 0) fail('first row');
  if (last.name !== 'Victoria Falls' || last.code !== 'ZIXX0007' || last.countryIndex !== 220) fail('last row');
  if (places[row('Ananas', 'BRXX0953')]?.countryIndex !== 29) fail('Ananas');
  if (places[row('Washington, DC', '20001')]?.countryIndex !== 210) fail('Washington, DC');
  const abington = row('Abington, MA', '02301');
  const brockton = row('Brockton, MA', '02301');
  if (abington < 0 || brockton < abington) fail('Abington and Brockton');
  if (!places.some((p) => p.name === 'Abbeville, LA')) fail('Abbeville, LA');
}

module.exports = { checkTables };
