"""Adds statsmodels' values to statistics_reference.txt (after
export_statistics.R has written it): the Tarone-Ware and the
Fleming-Harrington (rho 1) tests, which R's survdiff lacks or has in
another form, plain and stratified:
  statsmodels SET NAME RHO GAMMA chisq p
  statsmodels_strata SET NAME RHO GAMMA chisq p
Run with the system's Python 3, which has statsmodels (Debian:
python3-statsmodels):  /usr/bin/python3 export_statsmodels.py"""
import numpy as np
from statsmodels.duration.survfunc import survdiff


def load(name, columns):
    data = np.loadtxt(name)
    return {c: data[:, i] for i, c in enumerate(columns)}


leukemia = load("../../../examples/leukemia.dat", ["patient", "weeks", "relapse", "drug"])
aml = load("AML.DAT", ["time", "status", "x"])
veteran = load("VETERAN.DAT", ["trt", "cell", "time", "status", "karno", "age"])
lung = load("LUNG.DAT", ["id", "time", "status", "sex", "age"])
ovarian = load("OVARIAN.DAT", ["futime", "fustat", "age", "resid", "rx", "ecog"])
sets = [
    ("leukemia", leukemia["weeks"], leukemia["relapse"] == 1, leukemia["drug"], None),
    ("aml", aml["time"], aml["status"], aml["x"], None),
    ("veteran", veteran["time"], veteran["status"], veteran["cell"], veteran["trt"]),
    ("lung", lung["time"], lung["status"] == 2, lung["sex"], None),
    ("ovarian", ovarian["futime"], ovarian["fustat"], ovarian["rx"], ovarian["resid"]),
]
with open("statistics_reference.txt", "a") as out:
    for name, time, status, group, strata in sets:
        status = np.asarray(status, dtype=int)
        for weight, kind, options in (("tarone-ware 0 0", "tw", {}), ("fleming-harrington 1 0", "fh", {"fh_p": 1})):
            chisq, p = survdiff(time, status, group, weight_type=kind, **options)
            out.write(f"statsmodels {name} {weight} {chisq!r} {p!r}\n")
            if strata is not None:
                chisq, p = survdiff(time, status, group, weight_type=kind, strata=strata, **options)
                out.write(f"statsmodels_strata {name} {weight} {chisq!r} {p!r}\n")
