#pragma once

class Database;
class Relazione;

// The technical-data family of the report: the general data with the summary tables of zones,
// unit-heater groups and door units; one page per zone with its dimensions, demand method, unit heaters
// and door units; the pressure drops of the calculated networks.
//
// Everything is read from the job database on the window's connection, in stored order: the page the
// print dialog shows has been written to the job before the report starts, so the report prints what
// the screen shows. Numbers print with the report's locale; a Null prints as the empty text under
// every rule. Zone ids and network codes are bound parameters.
void StampaDatiTecnici(Relazione& relazione);

// The three sections, each called by StampaDatiTecnici after its page header.
void StampaDatiGenerali(Relazione& relazione);
void StampaDettaglioZone(Relazione& relazione);
void StampaPerditeDiCarico(Relazione& relazione);

// Whether the job has zones: the zone pages' section is written when it has.
bool EsistonoZone(Database& lavoro);

// Whether the job has calculation rows of any network: the pressure-drop section is written when it
// has, whichever network the pipe page shows.
bool EsistonoTubazioni(Database& lavoro);
