'use strict';
// Writes the country, place and coordinate tables into the folder given as the only argument.
const fs = require('node:fs');
const path = require('node:path');
const { buildCountries } = require('./countries');
const { geonamesCandidates, usTowns, populationByCountry, sourceCountries } = require('./sources');
const { allocateCounts } = require('./allocate');
const { selectPlaces } = require('./selectPlaces');
const { assignCodes } = require('./assignCodes');
const { buildUsPlaces } = require('./usPlaces');
const keyedPlaces = require('./keyedPlaces');
const { checkTables } = require('./checkTables');
const { countryTable, placeTable, coordTable } = require('./tableWriter');
const { noticeText } = require('./notice');

function buildPlaces(countries) {
  const candidates = geonamesCandidates();
  const towns = usTowns();
  const population = populationByCountry();
  const available = (iso) => (iso === 'US' ? towns.length : (candidates.get(iso) ?? []).length);
  const counts = allocateCounts(countries.map((c) => c.iso), (iso) => population.get(iso) ?? 0, available);

  const places = [];
  countries.forEach((country, countryIndex) => {
    const keyed = keyedPlaces.filter((k) => k.iso === country.iso);
    const count = counts.get(country.iso);
    const rows = country.iso === 'US'
      ? buildUsPlaces(towns, count, keyed)
      : assignCodes(country.fips, selectPlaces(country.iso, candidates.get(country.iso) ?? [], count, keyed));
    for (const row of rows) places.push({ ...row, countryIndex });
  });
  return places;
}

function main() {
  const outDir = process.argv[2];
  if (!outDir) throw new Error('usage: node src/main.js OUTPUT_DIR');
  const countries = buildCountries(sourceCountries());
  const places = buildPlaces(countries);
  checkTables(countries, places);
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, 'LocationCountries.bin'), countryTable(countries));
  fs.writeFileSync(path.join(outDir, 'LocationPlaces.bin'), placeTable(places));
  fs.writeFileSync(path.join(outDir, 'LocationCoords.bin'), coordTable(places));
  fs.writeFileSync(path.join(outDir, 'NOTICE'), noticeText());
  console.log(`wrote ${countries.length} countries and ${places.length} places to ${outDir}`);
}

main();
