#!/usr/bin/env python3
"""Writes bench/data/numbers_it.txt: Italian text thick with numbers (prices, dates, times, percentages,
measures, telephone numbers, tables of figures), for measuring what the converters and the host's strings
cost the whole pipeline where numbers are most of the text. Fixed seed: the file is the same every run.

Usage: bench/make_numbers_corpus.py [OUT]   (default bench/data/numbers_it.txt)
"""
import random
import sys

MONTHS = ["gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
          "ottobre", "novembre", "dicembre"]
ITEMS = ["il pane", "un chilo di mele", "la benzina", "il biglietto", "l'abbonamento", "la bolletta",
         "il caffè", "una pizza", "il treno per Milano", "l'affitto", "il frigorifero", "la revisione"]
CITIES = ["Roma", "Milano", "Napoli", "Torino", "Bologna", "Firenze", "Bari", "Palermo", "Genova", "Verona"]
UNITS = ["km", "kg", "m", "cm", "l", "g", "mm", "km/h", "°C", "MB"]


def price(r):
    euros = r.choice([r.randint(0, 9), r.randint(10, 99), r.randint(100, 999), r.randint(1000, 99999)])
    cents = r.randint(0, 99)
    if euros >= 1000:
        text = f"{euros:,}".replace(",", ".")
    else:
        text = str(euros)
    return r.choice([f"{text},{cents:02d} €", f"€ {text},{cents:02d}", f"{text} euro"])


def date(r):
    d, m, y = r.randint(1, 28), r.randint(1, 12), r.randint(1900, 2030)
    return r.choice([f"{d}/{m}/{y}", f"{d:02d}/{m:02d}/{y}", f"{d} {MONTHS[m - 1]} {y}", f"{d}.{m}.{y}"])


def time(r):
    h, m = r.randint(0, 23), r.randint(0, 59)
    return r.choice([f"{h}:{m:02d}", f"{h:02d}.{m:02d}", f"{h}:{m:02d}:{r.randint(0, 59):02d}"])


def sentence(r):
    kind = r.randrange(8)
    if kind == 0:
        return f"Il {date(r)} {r.choice(ITEMS)} costava {price(r)}, oggi {price(r)}."
    if kind == 1:
        return f"Il treno delle {time(r)} da {r.choice(CITIES)} arriva alle {time(r)} al binario {r.randint(1, 24)}."
    if kind == 2:
        return (f"Nel {r.randint(1950, 2024)} la popolazione di {r.choice(CITIES)} era di "
                f"{r.randint(10000, 3000000):,} abitanti, il {r.randint(1, 99)},{r.randint(0, 9)}% in più.".replace(",", ".", 1))
    if kind == 3:
        return f"Misura {r.randint(1, 999)},{r.randint(0, 9)} {r.choice(UNITS)}, rilevata in {r.randint(1, 59)} minuti."
    if kind == 4:
        return f"Chiamate il {r.randint(300, 399)} {r.randint(1000000, 9999999)} oppure lo 0{r.randint(10, 99)} {r.randint(100000, 999999)}."
    if kind == 5:
        return f"La riunione è fissata per il {date(r)} alle {time(r)}, stanza {r.randint(1, 450)}."
    if kind == 6:
        return f"Il conto: {price(r)} più IVA al {r.choice([4, 5, 10, 22])}%, totale {price(r)}."
    return f"Capitolo {r.randint(1, 30)}, pagina {r.randint(1, 999)}, riga {r.randint(1, 60)}."


def table(r):
    rows = [f"Tabella {r.randint(1, 40)}: vendite per città, {r.randint(2000, 2024)}.", ""]
    for city in r.sample(CITIES, 5):
        figures = "\t".join(f"{r.randint(0, 99999)}" for _ in range(4))
        rows.append(f"{city}\t{figures}\t{r.randint(0, 100)},{r.randint(0, 99):02d}%")
    return "\n".join(rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "bench/data/numbers_it.txt"
    r = random.Random(2027)
    paragraphs = []
    while sum(len(p) + 2 for p in paragraphs) < 100_000:
        if r.random() < 0.15:
            paragraphs.append(table(r))
        else:
            paragraphs.append(" ".join(sentence(r) for _ in range(r.randint(2, 5))))
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n\n".join(paragraphs) + "\n")


if __name__ == "__main__":
    main()
