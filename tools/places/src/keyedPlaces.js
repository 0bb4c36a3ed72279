'use strict';
// Places the tables must hold with exactly these names and codes: stored settings and the
// program's defaults refer to them by code, so their keys never move.
//   from:     the source's name for the place, where the table names it differently.
//   lat, lon: where the sources lack the place altogether.
//   code:     a fixed code; the country's other places are numbered around it.
module.exports = [
  // Bost is the old name of Lashkar Gah.
  { iso: 'AF', name: 'Bost/Laskar', code: 'AFXX0005', from: 'Lashkar Gah' },
  // Ananas, Tocantins.
  { iso: 'BR', name: 'Ananas', code: 'BRXX0953', lat: -6.3644, lon: -48.0733 },
  { iso: 'ZW', name: 'Victoria Falls', code: 'ZIXX0007' },
  { iso: 'CA', name: 'London' },
  { iso: 'GB', name: 'London' },
  // The default location of the weather gadget.
  { iso: 'US', name: 'Washington, DC', code: '20001', from: 'Washington, D.C., DC' },
  // The directory's example of a shared code: Abington borders Brockton and is listed with
  // Brockton's 02301, although the ZIP data give Abington a code of its own (02351).
  { iso: 'US', name: 'Abington, MA', code: '02301' },
  { iso: 'US', name: 'Brockton, MA', code: '02301' },
  { iso: 'US', name: 'Abbeville, LA' },
];
